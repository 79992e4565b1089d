# What the benchmark scripts take of their rounds' figures; sourced by them
# (POSIX sh), never run on its own.

# median NUMBER...: the middle one, or the mean of the middle two.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# fastest NUMBER...: the smallest, the figure a quiet machine gives, since
# a busy one only ever slows a run.
fastest() { printf '%s\n' "$@" | sort -g | head -n 1; }
