#!/usr/bin/env bash
# Fails when an include runs back up the layers of the program:
#
#   platform  ->  common, core  ->  features  ->  shell  ->  app
#
# A file may include its own folder and any layer below its own. Among the features only the
# pairs listed as allowed may include each other (the register opens the data-entry forms; the export
# prints its receipt; the carry-over reads and writes as the export and the import do); so may
# common and core in the one direction listed. Usage: check-layers.sh [source folder]
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}

grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z]+/' "$root" |
    awk -v root="$root/" '
    BEGIN {
        split("platform=0 common=1 core=1 forms=2 register=2 export=2 print=2 import=2 " \
              "carryover=2 shell=3 app=4", pairs, " ")
        for (i in pairs) { split(pairs[i], kv, "="); level[kv[1]] = kv[2] + 0 }
        split("common>core register>forms export>print carryover>export carryover>import",
              allowed_list, " ")
        for (i in allowed_list) allowed[allowed_list[i]] = 1
        status = 0
    }
    {
        # <file>:<line>:#include "<folder>/..."
        colon = index($0, ":"); file = substr($0, 1, colon - 1); rest = substr($0, colon + 1)
        colon = index(rest, ":"); line = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
        sub(/^[^"<]*["<]/, "", text); target = substr(text, 1, index(text, "/") - 1)
        path = substr(file, length(root) + 1); from = substr(path, 1, index(path, "/") - 1)
        if (!(from in level) || !(target in level) || from == target) next
        if (level[target] > level[from] ||
            (level[target] == level[from] && !((from ">" target) in allowed))) {
            print path ":" line ": " from " includes " target ", which is not below it"
            status = 1
        }
    }
    END { exit status }'
