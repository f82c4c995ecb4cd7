#!/usr/bin/env bash
# Builds the parser fuzzers (and the settings file reader) with clang's libFuzzer, ASan and UBSan straight from the sources,
# seeds them from tests/fixtures and runs each for a few seconds. Fails when one finds a crash.
# Skips (exit 0) when clang++ or the libFuzzer runtime is missing.
#
#   tests/fuzz/run_fuzzers.sh <source dir> <output dir> [seconds per target]
set -u

SRC=${1:?usage: run_fuzzers.sh <source dir> <output dir> [seconds]}
OUT=${2:?usage: run_fuzzers.sh <source dir> <output dir> [seconds]}
SECONDS_EACH=${3:-10}

CXX=$(command -v clang++ || true)
if [ -z "$CXX" ]; then
    echo "fuzz: clang++ not found, skipping"
    exit 0
fi
CCACHE=$(command -v ccache || true)
mkdir -p "$OUT/obj" "$OUT/artifacts"

SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CXXFLAGS="-std=c++20 -g -O1 $SANITIZE -I$SRC"

# The runtime check: a trivial fuzzer must link.
probe="$OUT/probe.cpp"
printf '#include <cstdint>\n#include <cstddef>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' >"$probe"
if ! "$CXX" -std=c++20 -fsanitize=fuzzer,address,undefined "$probe" -o "$OUT/probe" >"$OUT/probe.log" 2>&1; then
    echo "fuzz: the libFuzzer runtime is missing (see $OUT/probe.log), skipping"
    exit 0
fi

# Compiles one source to an object (cached by ccache when present).
compile() {
    local source=$1
    local object="$OUT/obj/$(echo "$source" | tr '/' '_').o"
    rm -f "$object"
    if ! $CCACHE "$CXX" $CXXFLAGS -fsanitize=fuzzer-no-link -c "$SRC/$source" -o "$object" 2>"$object.log"; then
        echo "fuzz: cannot compile $source:" >&2
        cat "$object.log" >&2
        rm -f "$object"
        return 1
    fi
}

BASE=$(cd "$SRC" && ls tarnel/base/*.cpp)
declare -A SOURCES=(
    [fuzz_png]="tests/fuzz/fuzz_png.cpp tarnel/render/ImageCodec.cpp tarnel/render/Image.cpp"
    [fuzz_plist]="tests/fuzz/fuzz_plist.cpp tarnel/platform/Plist.cpp tarnel/platform/PlistReader.cpp
                  tarnel/scene/ParticleConfig.cpp tarnel/scene/ParticleInflate.cpp
                  tarnel/scene/ParticleEmitter.cpp tarnel/platform/FileUtils.cpp"
    [fuzz_skeleton]="tests/fuzz/fuzz_skeleton.cpp tarnel/scene/SkeletonAtlas.cpp tarnel/scene/SkeletonData.cpp
                     tarnel/scene/SkeletonPose.cpp"
    [fuzz_settings]="tests/fuzz/fuzz_settings.cpp tarnel/platform/UserDefault.cpp tarnel/platform/FileUtils.cpp"
)
declare -A LIBS=([fuzz_png]="-lpng -lz" [fuzz_plist]="-lpugixml -lz" [fuzz_skeleton]="" [fuzz_settings]="")
TARGETS="fuzz_png fuzz_plist fuzz_skeleton fuzz_settings"

# Seeds: fixture files of each kind; skeletons as JSON, a NUL byte, then atlas text.
seed() {
    local target=$1 dir="$OUT/seeds_$1"
    rm -rf "$dir" && mkdir -p "$dir"
    case $target in
    fuzz_png) find "$SRC/tests/fixtures" -name '*.png' -size -64k -exec cp {} "$dir/" \; ;;
    fuzz_plist) find "$SRC/tests/fixtures" "$SRC/Resources" -name '*.plist' -size -64k -exec cp {} "$dir/" \; 2>/dev/null ;;
    fuzz_skeleton)
        local n=0 json atlas
        for json in $(find "$SRC/tests/fixtures" -name '*.json' -size -64k); do
            for atlas in $(find "$(dirname "$json")" -name '*.atlas'); do
                n=$((n + 1))
                { cat "$json"; printf '\0'; cat "$atlas"; } >"$dir/seed_$n"
            done
        done
        ;;
    fuzz_settings)
        printf '{"IsLocalAppLanguage": true, "MyMultiLanguageID": 6, "Scale_Ratio": 1.0}' >"$dir/good"
        printf '{"a": 1e400, "b": [1, NaN], "c": "x, } [\\"", "d": {"e": "}"}}' >"$dir/bad_values"
        printf '{"stars": 3, "stars": -Infinity, "name": "\\u12"}' >"$dir/twice"
        ;;
    esac
    echo "$dir"
}

objectFor() { echo "$OUT/obj/$(echo "$1" | tr '/' '_').o"; }

# Targets whose sources are all present; then every source they need, compiled once, 8 at a time.
ready=""
needed=""
for target in $TARGETS; do
    missing=""
    for source in ${SOURCES[$target]}; do
        [ -f "$SRC/$source" ] || missing="$missing $source"
    done
    if [ -n "$missing" ]; then
        echo "fuzz: $target skipped, missing:$missing"
        continue
    fi
    ready="$ready $target"
    needed="$needed ${SOURCES[$target]}"
done
needed=$(echo $BASE $needed | tr ' ' '\n' | sort -u)

status=0
running=0
pids=()
for source in $needed; do
    compile "$source" >/dev/null &
    pids+=($!)
    running=$((running + 1))
    if [ $running -ge 8 ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
for source in $needed; do
    [ -s "$(objectFor "$source")" ] && [ "$(objectFor "$source")" -nt "$SRC/$source" ] || status=1
done
if [ $status -ne 0 ]; then
    echo "fuzz: compiling failed"
    exit 1
fi

for target in $ready; do
    objects=""
    for source in $BASE ${SOURCES[$target]}; do objects="$objects $(objectFor "$source")"; done
    if ! "$CXX" -fsanitize=fuzzer,address,undefined $objects ${LIBS[$target]} -o "$OUT/$target" 2>"$OUT/$target.link.log"; then
        echo "fuzz: cannot link $target:" && cat "$OUT/$target.link.log"
        status=1
        continue
    fi

    seeds=$(seed "$target")
    mkdir -p "$OUT/corpus_$target"
    echo "fuzz: running $target for ${SECONDS_EACH}s"
    if ! "$OUT/$target" "$OUT/corpus_$target" "$seeds" -max_total_time="$SECONDS_EACH" -max_len=65536 \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$target-" \
        >"$OUT/$target.log" 2>&1; then
        echo "fuzz: $target FOUND A FAULT, see $OUT/$target.log and $OUT/artifacts/"
        grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$OUT/$target.log" | head -20
        status=1
    else
        grep -E "stat::number_of_executed_units" "$OUT/$target.log" | sed "s/^/fuzz: $target /"
    fi
done
exit $status
