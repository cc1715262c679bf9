# The README's census across machines on three hosts made as network
# namespaces, each with an sshd of its own, one of them lost part way (every
# process in it killed, its sshd among them): GNU parallel runs the shards
# again elsewhere, the joined lines are byte for byte those of one census on
# one machine, and census --from finds them whole. Then the check that a run
# which loses a shard for good ends non-zero. Needs root, ip netns, sshd,
# ssh and parallel; skips (status 77) without them. Cleans up its
# namespaces and processes by PID, and gives up after a bounded time.
# Usage: census_recipe_test.sh LIFE_SLOT
set -u
SLOT_TOOL=$1
SKIP=77
skip() { echo "skipped: $*"; exit $SKIP; }
[ "$(id -u)" = 0 ] || skip "needs root for network namespaces"
for tool in ip ssh ssh-keygen parallel timeout; do
    command -v $tool >/dev/null || skip "no $tool"
done
SSHD=$(command -v sshd || echo /usr/sbin/sshd)
[ -x "$SSHD" ] || skip "no sshd (Debian's openssh-server)"

WORK=$(mktemp -d)
NS=lcr$$  # the namespaces' and links' prefix, this run's own
HOSTS=3
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }

# Every process in a namespace, killed by its PID; the census processes
# among them are counted into $WORK/killed.
kill_namespace_processes()
{
    local pids pid
    pids=$(ip netns pids "$1" 2>/dev/null)
    for pid in $pids; do
        grep -qa census "/proc/$pid/cmdline" 2>/dev/null && echo "$1 $pid" >>"$WORK/killed"
    done
    [ -n "$pids" ] && kill -9 $pids 2>/dev/null
    return 0
}

cleanup()
{
    for k in $(seq 1 $HOSTS) c; do
        local name=$NS-h$k
        [ $k = c ] && name=$NS-c
        kill_namespace_processes $name
        ip netns delete $name 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 1" INT TERM

ip netns add $NS-c 2>/dev/null || skip "ip netns add is refused here"
ip -n $NS-c link set lo up
for k in $(seq 1 $HOSTS); do
    ip netns add $NS-h$k
    ip -n $NS-h$k link set lo up
    ip link add $NS-c$k type veth peer name $NS-h$k || skip "no veth links here"
    ip link set $NS-c$k netns $NS-c
    ip link set $NS-h$k netns $NS-h$k
    ip -n $NS-c addr add 10.77.$k.1/24 dev $NS-c$k
    ip -n $NS-h$k addr add 10.77.$k.2/24 dev $NS-h$k
    ip -n $NS-c link set $NS-c$k up
    ip -n $NS-h$k link set $NS-h$k up
done

# A key for root on the hosts, a host key, and an ssh_config naming them.
mkdir -p /run/sshd  # sshd's privilege separation folder
ssh-keygen -q -t ed25519 -N '' -f "$WORK/id" || exit 1
ssh-keygen -q -t ed25519 -N '' -f "$WORK/host_key" || exit 1
cp "$WORK/id.pub" "$WORK/authorized_keys"
cat >"$WORK/sshd_config" <<CONFIG
HostKey $WORK/host_key
AuthorizedKeysFile $WORK/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
MaxStartups 100
MaxSessions 100
LogLevel ERROR
CONFIG
: >"$WORK/ssh_config"
for k in $(seq 1 $HOSTS); do
    cat >>"$WORK/ssh_config" <<CONFIG
Host host$k
    HostName 10.77.$k.2
CONFIG
done
cat >>"$WORK/ssh_config" <<CONFIG
Host *
    User root
    IdentityFile $WORK/id
    IdentitiesOnly yes
    BatchMode yes
    StrictHostKeyChecking no
    UserKnownHostsFile /dev/null
    LogLevel ERROR
    ConnectTimeout 5
    ServerAliveInterval 1
    ServerAliveCountMax 3
CONFIG

# Each host has a home folder of its own for root, as a machine would: the
# shells the shards run in read none of this machine's start-up files (a
# shell killed with its host must leave nothing behind in them).
start_sshd()
{
    mkdir -p "$WORK/home$1"
    ip netns exec $NS-h$1 unshare -m --propagation private \
        sh -c 'mount --bind "$0" /root && exec "$@"' "$WORK/home$1" \
        "$SSHD" -D -f "$WORK/sshd_config" -o ListenAddress=10.77.$1.2 \
        -o PidFile="$WORK/sshd$1.pid" -E "$WORK/sshd$1.log" &
    disown $!  # ended with its host, by PID, and not reported as a job that was killed
}
for k in $(seq 1 $HOSTS); do start_sshd $k; done

# In the client's namespace, ssh as the recipe's user has it.
mkdir -p "$WORK/client"
client() { ip netns exec $NS-c env HOME="$WORK/client" PARALLEL_SSH="ssh -F $WORK/ssh_config" "$@"; }
for k in $(seq 1 $HOSTS); do
    for try in $(seq 50); do
        client ssh -F "$WORK/ssh_config" host$k true 2>/dev/null && break
        sleep 0.1
    done || { fail "host$k's sshd does not answer: $(cat "$WORK/sshd$k.log")"; exit 1; }
done
echo "three hosts up"

# The recipe as the README gives it, on these hosts (a census of two jobs a
# host, so that the three share the machine as one census of six does).
SHARD=10000
SHARDS=10
SOUPS=$((SHARD * SHARDS))
recipe()
{
    seq 0 $SHARD $((SOUPS - SHARD)) |
        client timeout 150 parallel -k --sshlogin 1/host1,1/host2,1/host3 --retries 3 --halt now,fail=1 --bar \
            "$SLOT_TOOL" census --two-races --first {} --soups $SHARD --jobs 2 -o - '2>/dev/null' \
            >parts.new 2>parallel.err &&
        "$SLOT_TOOL" census --from parts.new --first 0 --soups $SOUPS >summary.txt 2>from.err &&
        mv parts.new parts.csv
}
cd "$WORK" || exit 1

seconds() { date +%s.%N; }
took() { awk -v a="$1" -v b="$(seconds)" 'BEGIN { printf "%.1f", b - a }'; }

start=$(seconds)
timeout 150 "$SLOT_TOOL" census --two-races --soups $SOUPS --jobs 6 -o one.csv >one.txt 2>/dev/null ||
    fail "the census on one machine failed"
echo "one machine, 6 jobs: $(took "$start") s"

# Each host's sshd answers; the run as a whole, without a fault.
start=$(seconds)
recipe || fail "the recipe without a fault failed: $(tail -c 300 parallel.err) $(cat from.err)"
echo "three hosts, 2 jobs each: $(took "$start") s"
awk 'NR == 1 || !/^index,/' parts.csv | cmp -s - one.csv || fail "the shards joined are not the census of one machine"
rm -f parts.csv parts.new

# host2 lost part way into a shard (0.3 s after a census started there):
# every process in it killed, its sshd and its census among them. Its shard
# under way and those sent to it afterwards go to the others.
census_in() { ip netns pids "$1" | while read -r pid; do grep -qa census "/proc/$pid/cmdline" 2>/dev/null && echo "$pid"; done; }
lose_when_busy()
{
    local census
    for try in $(seq 600); do
        census=$(census_in "$1" | head -n 1)
        # a census that has been at its part for a while is cut off in the middle
        [ -n "$census" ] && sleep 0.3 && [ -d "/proc/$census" ] && break
        sleep 0.1
    done
    kill_namespace_processes "$1"
}
( lose_when_busy $NS-h2 ) &
killer=$!
start=$(seconds)
recipe || fail "the recipe with host2 lost failed: $(tail -c 300 parallel.err) $(cat from.err)"
echo "three hosts, host2 lost part way into a shard: $(took "$start") s"
wait $killer
grep -q "^$NS-h2 " killed || fail "host2 ran no census when it was lost"
grep -q '100%' parallel.err || fail "no progress bar that reached 100%"
awk 'NR == 1 || !/^index,/' parts.csv | cmp -s - one.csv ||
    fail "with host2 lost, the shards joined are not the census of one machine"
tail -n +2 summary.txt | cmp -s - <(tail -n +2 one.txt) || fail "the summary differs from one machine's"

# Every host lost once it computes: the shards left fail on each of them,
# and the run ends non-zero with no parts.csv.
rm -f parts.csv parts.new
( lose_when_busy $NS-h1; for k in $(seq 1 $HOSTS); do kill_namespace_processes $NS-h$k; done ) &
killer=$!
recipe && fail "the recipe with every host lost ended with status 0"
wait $killer
[ -e parts.csv ] && fail "a parts.csv was kept from a run that failed"
echo "every host lost: the recipe ended non-zero, no parts.csv"

[ "$FAILURES" = 0 ] || { echo "$FAILURES failures"; exit 1; }
echo "all ok"
