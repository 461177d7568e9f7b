#!/bin/sh
# make_dist.sh DOSDIR ZIP VERSION DATE SITE: the release for DOS users, a
# FreeDOS package: the three programs under BIN\, the manual and the licence
# under DOC\VIDPROBE\ and the package description under APPINFO\, every text
# in code page 437 with CR LF line ends, every file dated DATE (YYYY-MM-DD)
# so that the same sources give the same zip.
set -e
dosdir="$1"; zip="$2"; version="$3"; date="$4"; site="$5"
here=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# UTF-8 with LF line ends to code page 437 with CR LF ones; a character that
# code page 437 does not have stops the build.
dos_text() { # from to
    iconv -f UTF-8 -t CP437 "$1" | sed 's/$/\r/' >"$2"
}

mkdir -p "$stage/APPINFO" "$stage/BIN" "$stage/DOC/VIDPROBE"
for program in VIDPROBE VPCAPT SCRPLAY; do
    cp "$dosdir/$program.COM" "$stage/BIN/$program.COM"
done
dos_text "$here/docs/vidprobe.txt" "$stage/DOC/VIDPROBE/VIDPROBE.TXT"
dos_text "$here/LICENSE" "$stage/DOC/VIDPROBE/LICENSE.TXT"
cat >"$stage/lsm" <<LSM
Begin3
Title:          VIDPROBE
Version:        $version
Entered-date:   $date
Description:    Tells a batch file, through ERRORLEVEL, which display
                adapter the PC has (EGA, VGA, MGA; ET4000, ET3000, S3)
                and whether the ZUNO Chinese System is loaded
Keywords:       video, display adapter, EGA, VGA, ERRORLEVEL, Big5
Author:         The VIDPROBE developers
Maintained-by:  The VIDPROBE developers
Primary-site:   $site
Platforms:      DOS (2 or later; VPCAPT and SCRPLAY need a 386)
Copying-policy: MIT
End
LSM
dos_text "$stage/lsm" "$stage/APPINFO/VIDPROBE.LSM"
rm "$stage/lsm"

# Noon UTC: a DOS date has no time zone, and the day stays the same
# wherever the zip is listed.
find "$stage" -exec touch -d "$date 12:00:00 UTC" {} +
mkdir -p "$(dirname "$zip")"
rm -f "$zip"
zip=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")
# In name order; -k: names and attributes as MS-DOS keeps them; -X: no
# Unix extra fields.
(cd "$stage" && find APPINFO BIN DOC | LC_ALL=C sort | TZ=UTC zip -q -X -k "$zip" -@)
