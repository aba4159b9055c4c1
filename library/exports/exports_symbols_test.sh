#!/usr/bin/env bash
# The shared library shows exactly the 15 exports among its defined dynamic symbols.
set -euo pipefail
expected="ChangeProjectionAndPriority CloseMapHandle CreateMap DrawMap FunctionHKEdition
FunctionSelectingObjectsDll ImagePointSetGet InversePointDll PaletteColorSetGet PointInsideCard
PrintPointMap PrioritySetGet SaveToFile SetGetTypeProjections SetParameters"
actual=$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ')
want=$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')
if [ "$actual" != "$want" ]; then
  echo "defined dynamic symbols: $actual"
  echo "expected:                $want"
  exit 1
fi
echo "15 exports, nothing else"
