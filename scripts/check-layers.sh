#!/usr/bin/env bash
# Fails when an include runs back up the layers of the program:
#
#   platform  ->  common, core  ->  features  ->  shell  ->  app
#
# A file may include its own folder and any layer below its own. Among the features only the
# pairs in ALLOWED may include each other (the register opens the data-entry forms; the export
# prints its receipt; the carry-over reads and writes as the export and the import do); so may
# common and core in the one direction listed. Usage: check-layers.sh [source folder]
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}

declare -A LEVEL=(
    [platform]=0
    [common]=1 [core]=1
    [forms]=2 [register]=2 [export]=2 [print]=2 [import]=2 [carryover]=2
    [shell]=3
    [app]=4
)
ALLOWED=" common>core register>forms export>print carryover>export carryover>import "

status=0
while IFS= read -r hit; do
    # hit: <file>:<line>:#include "<folder>/..."
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/^[^"<]*["<]([^/">]+)\/.*/\1/' <<<"${rest#*:}")
    from=${file#"$root"/}
    from=${from%%/*}
    [[ -n ${LEVEL[$from]+x} && -n ${LEVEL[$target]+x} && $from != "$target" ]] || continue
    if ((LEVEL[$target] > LEVEL[$from])) ||
        { ((LEVEL[$target] == LEVEL[$from])) && [[ $ALLOWED != *" $from>$target "* ]]; }; then
        echo "${file#"$root"/}:$line: $from includes $target, which is not below it"
        status=1
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z]+/' "$root" || true)
exit $status
