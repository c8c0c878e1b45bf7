# The tests' one patience for the shell checks, sourced by them: `patience` is how many seconds a
# check waits for what it checks, read from Patience.h, which the test programs and the Python
# checks share; `patiently <what> <command...>` runs the command every tenth of a second until it
# succeeds, and fails, saying it took the wait for a hang, once the patience is spent.
patience=$(sed -n "s/^inline constexpr int kPatientMs = \([0-9']*\);$/\1/p" "$(dirname "$0")/Patience.h" | tr -d "'")
case $patience in
'' | *[!0-9]*)
    echo "patience.sh: no kPatientMs in Patience.h" >&2
    exit 2
    ;;
esac
patience=$((patience / 1000))

patiently() {
    patiently_what=$1
    shift
    patiently_tenths=0
    until "$@"; do
        if [ "$patiently_tenths" -ge $((patience * 10)) ]; then
            echo "waited $patience s for $patiently_what, longer than anything takes on a starved machine: taken for a hang" >&2
            return 1
        fi
        sleep 0.1
        patiently_tenths=$((patiently_tenths + 1))
    done
}
