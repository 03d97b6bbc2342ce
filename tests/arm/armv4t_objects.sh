#!/bin/sh
# Checks that object files (or archives of them) hold ARMv4T code only, as a console toolchain
# could build: their attributes name ARMv4T, and every instruction objdump finds in them is one
# of ARMv4T's (ARM state; no ARMv5 clz, blx, ldrd, strd, pld, saturating or halfword multiplies,
# nor anything later).
#
# Usage: armv4t_objects.sh <objdump> <readelf> <file>...
# Prints each file's instruction count, or what is not ARMv4T, and fails on the latter.
set -eu
objdump=$1
readelf=$2
shift 2

condition='(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?'
armv4t="^((and|eor|sub|rsb|add|adc|sbc|rsc|orr|mov|bic|mvn|lsl|lsr|asr|ror|rrx|mul|mla|umull|umlal|smull|smlal)s?$condition"
armv4t="$armv4t|(tst|teq|cmp|cmn|swp|swpb|b|bl|bx|mrs|msr|svc|swi|push|pop|nop)$condition"
armv4t="$armv4t|(ldr|str)(b|h|sb|sh|t|bt)?$condition|(ldm|stm)(ia|ib|da|db|fd|fa|ed|ea)?$condition"
armv4t="$armv4t|(cdp|ldc|stc|mcr|mrc)l?$condition|udf|\\.word|\\.short|\\.byte)\$"

status=0
for file in "$@"; do
    cpus=$("$readelf" -A "$file" | sed -n 's/^ *Tag_CPU_arch: *//p' | sort -u | tr '\n' ' ')
    if [ "$cpus" != "v4T " ]; then
        echo "$file: built for $cpus, not v4T only"
        status=1
    fi
    mnemonics=$("$objdump" -d --no-show-raw-insn "$file" | awk -F'\t' '/^ *[0-9a-f]+:\t/ { split($2, word, " "); print word[1] }')
    others=$(printf '%s\n' "$mnemonics" | grep -Ev "$armv4t" | sort | uniq -c || true)
    if [ -n "$others" ]; then
        echo "$file: instructions beyond ARMv4T:"
        echo "$others"
        status=1
    else
        echo "$file: $(printf '%s\n' "$mnemonics" | wc -l) instructions, all ARMv4T"
    fi
done
exit $status
