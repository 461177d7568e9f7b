#!/bin/sh
# save_errorlevel.sh: writes SAVEEL.BAT on standard output, the batch file
# that the DOSBox and DOSBox-X runners give their sessions: "CALL
# C:\SAVEEL.BAT FILE" right after a program writes its ERRORLEVEL, 0..255
# exactly, into FILE.
#
# IF ERRORLEVEL n holds for n and above, so going up the last one that holds
# is the value.  (A redirection on an IF line would create the file even
# when the IF does not hold, so the value goes through EL.)
set -eu
n=0
while [ $n -le 255 ]; do printf 'IF ERRORLEVEL %d SET EL=%d\r\n' $n $n; n=$((n + 1)); done
printf 'ECHO %%EL%%>%%1\r\n'
