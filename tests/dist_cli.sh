#!/bin/sh
# The release zip (make dist): a FreeDOS package's layout and nothing else,
# 8.3 names with DOS dates, the programs byte for byte the built ones, and
# text files in code page 437 with CR LF line ends, at most 79 columns and
# no Markdown, each its source's text; the manual and the package
# description give the same address, and the changelog's newest release is
# the package's version.  dist_cli.sh [DOSDIR [ZIP]]: the DOS
# programs' folder (VIDPROBE_DOS_DIR unless given) and the zip (beside it,
# in ../dist).
dosdir="${1:-$VIDPROBE_DOS_DIR}"
zip="${2:-$dosdir/../dist/VIDPROBE.ZIP}"
. "$(dirname "$0")/cli_harness.sh"

# What the release was made from: in a checkout, the last commit's tree
# that make dist exported beside the zip, with the programs it built there;
# elsewhere this tree and its programs.
sources="$(dirname "$zip")/vidprobe"
if [ -d "$sources" ]; then dosdir="$sources/build/dos"; else sources="$(dirname "$0")/.."; fi

unzip -q "$zip" -d "$tmp/tree" || { echo "FAIL: cannot unpack $zip"; echo "0 passed, 1 failed"; exit 1; }

files=$(cd "$tmp/tree" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
check "the package's files, got: $files" \
    [ "$files" = "APPINFO/VIDPROBE.LSM BIN/SCRPLAY.COM BIN/VIDPROBE.COM BIN/VPCAPT.COM DOC/VIDPROBE/DEMO.SCR DOC/VIDPROBE/LICENSE.TXT DOC/VIDPROBE/SCRPLAY.TXT DOC/VIDPROBE/VIDPROBE.TXT DOC/VIDPROBE/WINDOW.SCR SOURCE/VIDPROBE/SOURCES.ZIP " ]

# Every part of every name: upper case, 1-8 characters, a 1-3 character extension.
long=$(unzip -Z1 "$zip" | tr '/' '\n' | grep -v '^$' | grep -Ev '^[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?$')
check "8.3 names, not: $long" [ -z "$long" ]
check "every entry made on MS-DOS" sh -c "! zipinfo -v '$zip' | grep 'operating system of origin' | grep -qv MS-DOS"
years=$(zipinfo -T "$zip" | awk 'NF > 6 { print substr($(NF-1), 1, 4) }' | sort -u)
check "DOS dates from 1980 on, got years: $years" sh -c "[ -n '$years' ] && [ $(echo "$years" | head -1) -ge 1980 ]"

for program in VIDPROBE VPCAPT SCRPLAY; do
    check "BIN/$program.COM is the built $dosdir/$program.COM" cmp -s "$tmp/tree/BIN/$program.COM" "$dosdir/$program.COM"
done

for text in APPINFO/VIDPROBE.LSM DOC/VIDPROBE/VIDPROBE.TXT DOC/VIDPROBE/SCRPLAY.TXT DOC/VIDPROBE/LICENSE.TXT \
    DOC/VIDPROBE/WINDOW.SCR DOC/VIDPROBE/DEMO.SCR; do
    f="$tmp/tree/$text"
    check "$text: every line ends in CR LF" sh -c "[ -s '$f' ] && [ -z \"\$(tail -c 1 '$f' | tr -d '\n')\" ] && ! LC_ALL=C grep -qv \"\$(printf '\r')\\\$\" '$f'"
    check "$text: and in one CR (no CR CR LF)" [ "$(tr -cd '\r' <"$f" | wc -c)" = "$(tr -cd '\n' <"$f" | wc -c)" ]
    check "$text: no other control bytes" sh -c "! LC_ALL=C tr -d '\r\n' <'$f' | LC_ALL=C grep -q '[[:cntrl:]]'"
    check "$text: at most 79 columns" sh -c "[ \$(LC_ALL=C tr -d '\r' <'$f' | LC_ALL=C awk '{ if (length(\$0) > m) m = length(\$0) } END { print m + 0 }') -le 79 ]"
    case "$text" in *.SCR) continue ;; esac # a script's comments begin with #
    check "$text: no Markdown" sh -c "! LC_ALL=C grep -Eq '^#|\`\`\`|\*\*|\]\(|^\|' '$f'"
done
# Code page 437 read back as UTF-8 is the source's text (checked out with
# LF or with CR LF line ends); the manual's @SITE@ is the package
# description's address.
source_text() {
    iconv -f CP437 -t UTF-8 "$tmp/tree/$1" | tr -d '\r' >"$tmp/text"
    tr -d '\r' <"$2" >"$tmp/source"
    cmp -s "$tmp/text" "$tmp/source"
}
site=$(sed -n 's/^Primary-site: *\(.*\)\r$/\1/p' "$tmp/tree/APPINFO/VIDPROBE.LSM")
check "VIDPROBE.LSM gives an address" [ -n "$site" ]
awk -v site="$site" '{ i = index($0, "@SITE@"); if (i) $0 = substr($0, 1, i - 1) site substr($0, i + 6); print }' \
    "$sources/docs/vidprobe.txt" >"$tmp/manual"
check "docs/vidprobe.txt marks the address with @SITE@" grep -q @SITE@ "$sources/docs/vidprobe.txt"
check "VIDPROBE.TXT is docs/vidprobe.txt in code page 437, at @SITE@ the address '$site'" \
    source_text DOC/VIDPROBE/VIDPROBE.TXT "$tmp/manual"
check "SCRPLAY.TXT is docs/scrplay.txt in code page 437" source_text DOC/VIDPROBE/SCRPLAY.TXT "$sources/docs/scrplay.txt"
check "WINDOW.SCR is the library script window.scr" source_text DOC/VIDPROBE/WINDOW.SCR "$sources/tests/scripts/window.scr"
check "DEMO.SCR is the library script demo.scr" source_text DOC/VIDPROBE/DEMO.SCR "$sources/tests/scripts/demo.scr"
for field in Title Version Entered-date Description Keywords Author Primary-site Platforms Copying-policy; do
    check "VIDPROBE.LSM has $field" grep -q "^$field: *[^ ]" "$tmp/tree/APPINFO/VIDPROBE.LSM"
done
version=$(sed -n 's/^Version: *\(.*\)\r$/\1/p' "$tmp/tree/APPINFO/VIDPROBE.LSM")
newest=$(sed -n 's/^## \([^ ]*\).*/\1/p' "$sources/CHANGELOG.md" | head -1)
check "CHANGELOG.md's newest release is the package's version '$version', not '$newest'" \
    sh -c "[ -n '$version' ] && [ '$newest' = '$version' ]"
check "VIDPROBE.LSM begins with Begin3 and ends with End" \
    sh -c "[ \"\$(head -1 '$tmp/tree/APPINFO/VIDPROBE.LSM')\" = \"\$(printf 'Begin3\r')\" ] && [ \"\$(tail -1 '$tmp/tree/APPINFO/VIDPROBE.LSM')\" = \"\$(printf 'End\r')\" ]"

finish
