# Sourced: a one-node Slurm cluster on this machine for as long as a script
# runs (the farm test, the farm benchmark, an author trying slurm_capture.sh),
# with nothing in /etc and no systemd: munged, slurmctld and slurmd started
# from a private folder, the node on 127.0.0.1. Run as root (slurmd starts
# the jobs as their users).
#   startSlurm CPUS   starts it and waits for the node to be idle; exports SLURM_CONF
#   stopSlurm         ends it; put it in the caller's EXIT trap
slurmPids=()
slurmDir=

startSlurm() {
    local cpus=$1 port=$((20000 + RANDOM % 20000))
    slurmDir=$(mktemp -d)
    # munged checks that its socket's folders are not open to others.
    chmod 711 "$slurmDir"
    mkdir -m 711 "$slurmDir/munge"
    mkdir "$slurmDir/state" "$slurmDir/spool"
    mungekey --create --keyfile="$slurmDir/munge/key" >/dev/null && chmod 600 "$slurmDir/munge/key" || return 1
    munged -F --key-file="$slurmDir/munge/key" --socket="$slurmDir/munge/socket" \
        --pid-file="$slurmDir/munge/pid" --seed-file="$slurmDir/munge/seed" \
        --log-file="$slurmDir/munge/log" >"$slurmDir/munge/out" 2>&1 &
    slurmPids+=($!)
    # Only cores are counted (CR_Core): were memory counted too, a task that
    # asks for none would be given the node's whole memory, and the array's
    # tasks would run one at a time.
    cat >"$slurmDir/slurm.conf" <<CONF
ClusterName=h7test
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$(id -un)
AuthType=auth/munge
AuthInfo=socket=$slurmDir/munge/socket
StateSaveLocation=$slurmDir/state
SlurmdSpoolDir=$slurmDir/spool
SlurmctldPidFile=$slurmDir/slurmctld.pid
SlurmdPidFile=$slurmDir/slurmd.pid
SlurmctldLogFile=$slurmDir/slurmctld.log
SlurmdLogFile=$slurmDir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SlurmdParameters=config_overrides
SchedulerParameters=batch_sched_delay=0,sched_min_interval=0
MailProg=/bin/true
ReturnToService=2
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
    export SLURM_CONF=$slurmDir/slurm.conf
    for _ in $(seq 50); do [ -S "$slurmDir/munge/socket" ] && break; sleep 0.1; done
    slurmctld -D -f "$SLURM_CONF" >/dev/null 2>&1 &
    slurmPids+=($!)
    slurmd -D -f "$SLURM_CONF" -N localhost >/dev/null 2>&1 &
    slurmPids+=($!)
    for _ in $(seq 100); do
        [ "$(sinfo -h -N -o %t 2>/dev/null)" = idle ] && return 0
        sleep 0.2
    done
    echo "the Slurm node did not become idle; slurmctld's log:" >&2
    tail -20 "$slurmDir/slurmctld.log" >&2
    return 1
}

stopSlurm() {
    [ -n "$slurmDir" ] || return 0
    scontrol shutdown >/dev/null 2>&1
    local pid
    for pid in "${slurmPids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${slurmPids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$slurmDir"
    slurmDir=
    return 0
}
