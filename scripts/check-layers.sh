#!/usr/bin/env bash
# Fails when an include runs back up the layers of the program:
#
#   platform  ->  common, core  ->  features  ->  shell  ->  app
#
# A file may include its own folder and any layer below its own. Among the features only the
# pairs listed as allowed may include each other (the register opens the data-entry forms; the export
# prints its receipt; the carry-over reads and writes as the export and the import do); so may
# common and core in the one direction listed. Within a feature, a sub-feature (a folder of it,
# such as forms/tanks) includes its own files and the feature's own top-level ones, never another
# sub-feature: what two of them share lives at the feature's top level. Only the feature's
# top-level sources (.cpp), which put its sub-features together, include them; its top-level
# headers do not.
#
# Inside each folder of the platform, the units (a header with its source) include one another
# one way too: no unit includes one that includes it back, directly or through others.
# Usage: check-layers.sh [source folder]
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
status=0

grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z]+/' "$root" |
    awk -v root="$root/" '
    # The sub-feature folder of a path "<feature>/<sub>/<file>"; "" for a file of the feature itself.
    function subFeature(p,    parts, n) {
        n = split(p, parts, "/")
        return n >= 3 ? parts[2] : ""
    }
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
        if (!(from in level) || !(target in level)) next
        if (from == target) {
            if (level[from] == 2) {
                fromSub = subFeature(path); targetSub = subFeature(text)
                if (targetSub != "" && fromSub != targetSub &&
                    (fromSub != "" || path !~ /\.cpp$/)) {
                    print path ":" line ": " from "/" (fromSub == "" ? "" : fromSub "/") \
                          " includes " from "/" targetSub "/, another sub-feature"
                    status = 1
                }
            }
            next
        }
        if (level[target] > level[from] ||
            (level[target] == level[from] && !((from ">" target) in allowed))) {
            print path ":" line ": " from " includes " target ", which is not below it"
            status = 1
        }
    }
    END { exit status }' || status=1

# Each include of a unit of the same platform folder, as "<folder> <unit> <included unit> <file>:<line>".
for folder in "$root"/platform/*/; do
    folder=${folder%/}
    name=${folder#"$root"/}
    grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$name/[^/\"]+\.h\"" \
        "$folder"/*.h "$folder"/*.cpp 2>/dev/null |
        sed -E "s|^$folder/(([^.:]+)[^:]*):([0-9]+):.*\"$name/([^/\"]+)\.h\".*|$name \2 \4 \1:\3|" || true
done | awk '
    # A unit that reaches itself through the includes of the units of its folder is in a loop;
    # each include that closes one (the unit it includes reaches back to it) is named.
    $2 != $3 {
        reach[$1, $2, $3] = 1; unit[$1, $2] = 1; unit[$1, $3] = 1
        site[++n] = $0
    }
    END {
        # What each unit reaches, through any number of includes (Floyd-Warshall over a folder).
        for (k in unit) {
            split(k, via, SUBSEP)
            for (a in unit) {
                split(a, from, SUBSEP)
                if (from[1] != via[1] || !reach[via[1], from[2], via[2]]) continue
                for (b in unit) {
                    split(b, to, SUBSEP)
                    if (to[1] == via[1] && reach[via[1], via[2], to[2]])
                        reach[via[1], from[2], to[2]] = 1
                }
            }
        }
        status = 0
        for (i = 1; i <= n; i++) {
            split(site[i], s, " ")
            if (reach[s[1], s[3], s[2]]) {
                print s[1] "/" s[4] ": " s[2] " includes " s[3] ", which includes it back"
                status = 1
            }
        }
        exit status
    }' || status=1
exit $status
