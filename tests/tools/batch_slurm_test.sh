#!/bin/sh
# particulas-batch --slurm on a private single-node Slurm: munged with a
# key and a socket of its own, slurmctld and slurmd on this machine with a
# slurm.conf made here, on ports found free at the start, their state and
# spool in the test's folder, as the current user.  The cluster's batch
# must leave run folders byte for byte those of the same batch run here,
# and the same batch.csv and points.csv.  The daemons are ended by their
# process ids whatever happens.
#
# Usage: batch_slurm_test.sh BATCH_TOOL PROGRAM
# Exits 77 (skipped) where munged, slurmctld, slurmd or sbatch are missing.
set -u
. "$(dirname "$0")/../support/shell_test.sh"

batch=$(realpath "$1")
program=$(realpath "$2")

for daemon in munged slurmctld slurmd sbatch sinfo; do
    if ! command -v "$daemon" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$daemon" ]; then
        echo "$daemon is not installed (Debian: slurm-wlm and munge, in tools/install-deps all): skipped"
        exit 77
    fi
done
PATH=$PATH:/usr/sbin

work=$(mktemp -d "${TMPDIR:-/tmp}/particulas-slurm-test.XXXXXX")
pids=""
stop_daemons() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    for pid in $pids; do
        # At most some 5 s each, then without asking.
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -9 "$pid" 2>/dev/null
    done
    pids=""
}
trap 'stop_daemons; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Shows a daemon's log after a failure.
show_log() {
    [ -s "$1" ] && sed -n '1,40s/^/  log: /p' "$1"
}
give_up() {
    echo "FAIL: $*"
    for log in "$work"/log/*; do show_log "$log"; done
    exit 1
}

# Two ports next to each other that nothing listens on (nor has a
# connection from), from /proc/net/tcp and tcp6.
used_ports() {
    cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | awk 'NR > 1 { split($2, a, ":"); print a[2] }' | sort -u
}
port=""
used=$(used_ports)
candidate=$(( ($$ % 20000) + 30000 ))
while [ -z "$port" ]; do
    hex1=$(printf '%04X' "$candidate")
    hex2=$(printf '%04X' $((candidate + 1)))
    if ! printf '%s\n' "$used" | grep -qx -e "$hex1" -e "$hex2"; then port=$candidate; fi
    candidate=$((candidate + 2))
done

mkdir -p "$work/munge" "$work/socket" "$work/state" "$work/spool" "$work/log"
chmod 700 "$work/munge"
chmod 755 "$work" "$work/socket"
user=$(id -un)
host=$(hostname -s)
if command -v mungekey >/dev/null 2>&1 || [ -x /usr/sbin/mungekey ]; then
    mungekey --create --keyfile="$work/munge/munge.key" || give_up "mungekey could not make a key"
else
    dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 2>/dev/null
fi
chmod 600 "$work/munge/munge.key"
socket=$work/socket/munge.socket
munged -F --socket="$socket" --key-file="$work/munge/munge.key" --pid-file="$work/munge/munged.pid" \
    --log-file="$work/log/munged.log" --seed-file="$work/munge/munged.seed" >"$work/log/munged.out" 2>&1 &
pids="$pids $!"

cpus=$(nproc)
cat >"$work/slurm.conf" <<EOF
ClusterName=particulas-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF="$work/slurm.conf"

# munged takes a moment to make its socket.
tries=0
while [ ! -S "$socket" ]; do
    [ "$tries" -lt 100 ] || give_up "munged made no socket"
    sleep 0.1
    tries=$((tries + 1))
done
slurmctld -D -f "$SLURM_CONF" >"$work/log/slurmctld.out" 2>&1 &
pids="$pids $!"
slurmd -D -f "$SLURM_CONF" >"$work/log/slurmd.out" 2>&1 &
pids="$pids $!"

tries=0
until [ "$(sinfo -h -o %T 2>/dev/null)" = idle ]; do
    if [ "$tries" -ge 300 ]; then
        # slurmd starts jobs as their users, which it can only do as root.
        if [ "$(id -u)" != 0 ]; then
            echo "the node did not come up with the daemons run as $user, not root: skipped"
            exit 77
        fi
        give_up "the node is not idle after 30 s: $(sinfo -h -o %T 2>&1)"
    fi
    sleep 0.1
    tries=$((tries + 1))
done

# The same batch twice: here, then on the cluster, in three array tasks
# of four runs each.
grid="--seed 0-5 --sweeps 400,1000"
# shellcheck disable=SC2086
"$batch" --program "$program" "$work/local" $grid -- --skip 1 >"$work/local.out" 2>&1 ||
    give_up "the local batch failed: $(cat "$work/local.out")"
# shellcheck disable=SC2086
"$batch" --program "$program" --slurm --submit --block 4 "$work/cluster" $grid -- --skip 1 >"$work/cluster.out" 2>&1 ||
    give_up "the cluster batch could not be submitted: $(cat "$work/cluster.out")"

case_name="the job array has a task a block, the collection after it"
grep -qx '#SBATCH --array=1-3' "$work/cluster/slurm-array.sh" || fail "slurm-array.sh: $(grep array "$work/cluster/slurm-array.sh")"
grep -q 'submitted the runs as job' "$work/cluster.out" || fail "no job submitted: $(cat "$work/cluster.out")"

# The collection writes batch.csv last, renamed into place.
tries=0
while [ ! -f "$work/cluster/batch.csv" ] || [ -n "$(squeue -h 2>/dev/null)" ]; do
    [ "$tries" -lt 1200 ] || give_up "no batch.csv after 120 s; the queue: $(squeue 2>&1)"
    sleep 0.1
    tries=$((tries + 1))
done

case_name="the cluster's run folders, batch.csv and points.csv are the local batch's, byte for byte"
if ! diff -r -x .particulas-batch -x 'slurm-*' "$work/local" "$work/cluster" >"$work/diff" 2>&1; then
    fail "they differ: $(head -20 "$work/diff")"
fi
[ "$(find "$work/cluster" -name summary.txt | wc -l)" = 12 ] || fail "not 12 summaries"
[ "$(grep -c ',done,' "$work/cluster/batch.csv")" = 12 ] || fail "not 12 runs done: $(cat "$work/cluster/batch.csv")"
for log in "$work"/cluster/slurm-logs/run-*; do
    [ -s "$log" ] && fail "the task's ${log##*/} says: $(head -3 "$log")"
done
grep -q '12 runs complete' "$work"/cluster/slurm-logs/collect-* || fail "the collection says: $(cat "$work"/cluster/slurm-logs/collect-*)"

stop_daemons
finish
