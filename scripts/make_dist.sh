#!/bin/sh
# make_dist.sh DOSDIR ZIP VERSION DATE SITE: packs the release of this tree
# (make dist, scripts/dist.sh, builds the programs and gives the rest), a
# FreeDOS package: the three programs under BIN\, the manual, the script
# reference, the sample scripts and the licence under DOC\VIDPROBE\, the
# package description under APPINFO\ and the sources under SOURCE\VIDPROBE\,
# every text in code page 437 with CR LF line ends, every file dated DATE
# (YYYY-MM-DD) so that the same sources give the same zip.  SITE is the
# project's address, which the manual and the package description give.
# Stops at the first step that fails, with one line on stderr.
set -eu
dosdir="$1"; zip="$2"; version="$3"; date="$4"; site="$5"
here=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d) || exit # mktemp's line says why (TMPDIR, say)
sources=$(mktemp -d) || { rm -rf "$stage"; exit 1; }
trap 'rm -rf "$stage" "$sources"' EXIT

# UTF-8 to code page 437 with CR LF line ends; a character that code page
# 437 lacks stops the build, naming the file (NAME: FROM's path in the
# checkout unless given) and the line.
dos_text() { # from to [name]
    sh "$here/scripts/dos_text.sh" "$1" "$2" "${3:-${1#"$here"/}}"
}

# The manual with the project's address in the place marked @SITE@ (from
# the environment, as awk -v would read its backslashes as escapes).
with_site() { # from to
    SITE="$site" awk '{ while ((i = index($0, "@SITE@")) > 0) $0 = substr($0, 1, i - 1) ENVIRON["SITE"] substr($0, i + 6); print }' \
        "$1" >"$2"
}

mkdir -p "$stage/APPINFO" "$stage/BIN" "$stage/DOC/VIDPROBE" "$stage/SOURCE/VIDPROBE"
for program in VIDPROBE VPCAPT SCRPLAY; do
    cp "$dosdir/$program.COM" "$stage/BIN/$program.COM"
done
with_site "$here/docs/vidprobe.txt" "$stage/manual"
dos_text "$stage/manual" "$stage/DOC/VIDPROBE/VIDPROBE.TXT" "docs/vidprobe.txt (with DIST_SITE at @SITE@)"
rm "$stage/manual"
dos_text "$here/docs/scrplay.txt" "$stage/DOC/VIDPROBE/SCRPLAY.TXT"
# The samples are library scripts that the tests play on every PC.
for sample in window demo; do
    dos_text "$here/tests/scripts/$sample.scr" "$stage/DOC/VIDPROBE/$(echo $sample | tr a-z A-Z).SCR"
done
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
dos_text "$stage/lsm" "$stage/APPINFO/VIDPROBE.LSM" "APPINFO/VIDPROBE.LSM (from app/version.h, DIST_DATE and DIST_SITE)"
rm "$stage/lsm"

# The sources: every file and link of this tree, names as they are, but what
# the build and npm write.  In a release this tree is its commit's (make
# dist in a checkout exports the commit and packs it here), so that they are
# what git keeps.  A name with a line end, which the zip cannot hold, stops
# it.
tree_files() { # find's tests and action, for every file but those
    (cd "$here" && find . \( -path ./build -o -path ./scripts/dosboxx/node_modules \) -prune -o "$@")
}
odd=$(tree_files -name "*
*" -print | head -n 1)
[ -z "$odd" ] || { echo "make_dist: a file name holds a line end, which SOURCES.ZIP cannot: $odd" >&2; exit 65; }
tree_files ! -type d -print0 >"$sources/files"
(cd "$here" && tar -c --null -T "$sources/files" -f "$sources/files.tar")
mkdir "$sources/vidprobe"
tar -x -f "$sources/files.tar" -C "$sources/vidprobe"
rm "$sources/files" "$sources/files.tar"

# Modes as git keeps them, whatever the umask: executable or not.
find "$sources" -type d -exec chmod 755 {} +
find "$sources" -type f -perm -u+x -exec chmod 755 {} +
find "$sources" -type f ! -perm -u+x -exec chmod 644 {} +

# Noon UTC: a DOS date has no time zone, and the day stays the same
# wherever the zip is listed.  Links go in as links (-y), each name as it is,
# wildcards too (-nw).
find "$sources" -exec touch -h -d "$date 12:00:00 UTC" {} +
(cd "$sources" && find vidprobe | LC_ALL=C sort | TZ=UTC zip -q -X -y -nw "$stage/SOURCE/VIDPROBE/SOURCES.ZIP" -@)
find "$stage" -exec touch -d "$date 12:00:00 UTC" {} +
mkdir -p "$(dirname "$zip")"
rm -f "$zip"
zip=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")
# In name order; -k: names and attributes as MS-DOS keeps them; -X: no
# Unix extra fields.
(cd "$stage" && find APPINFO BIN DOC SOURCE | LC_ALL=C sort | TZ=UTC zip -q -X -k "$zip" -@)
