#!/bin/bash
# The bundle's .ttl files are valid against the LV2 schemas installed with the
# LV2 headers (Debian: lv2-dev; the validator: sordi).
set -uo pipefail
bundle=$1
schemas=(/usr/lib/lv2/*.lv2/*.ttl)
# Only the specifications' own files: example plugins describe other things.
schemas=($(printf '%s\n' "${schemas[@]}" | grep -v '/eg-'))
if [ ${#schemas[@]} -lt 10 ]; then
    echo "FAIL: the LV2 schemas are not installed in /usr/lib/lv2"
    exit 1
fi
output=$(sord_validate "${schemas[@]}" "$bundle"/*.ttl 2>&1)
status=$?
echo "$output" | tail -20
if [ $status -ne 0 ] || ! echo "$output" | grep -q "Found 0 errors"; then
    echo "FAIL: sord_validate found errors in $bundle"
    exit 1
fi
