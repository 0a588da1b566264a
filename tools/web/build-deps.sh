#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's own source packages, with emscripten:
# SDL2 (its emscripten video, touch and audio drivers), FreeType and SDL2_ttf (the glyph atlas's
# rasteriser, as on the desktop) and SDL2_mixer (no decoders: the engine decodes WAV and OGG itself
# and hands the mixer raw samples). Nothing comes from emscripten's ports, which download.
#   tools/web/build-deps.sh DIR   sources in DIR/src, static libraries and headers in DIR/prefix
# A finished build leaves DIR/prefix/.built and is not repeated.
set -euo pipefail
dir="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$dir/prefix"
stamp="$prefix/.built-v1"
[ -f "$stamp" ] && exit 0
jobs="${FD_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# apt-get source needs a deb-src entry for the suite the machine runs.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-deps: apt-get source needs a deb-src entry for $suite; add one (as root) and run again" >&2
    exit 1
  fi
  cat > /etc/apt/sources.list.d/fabricdash-src.sources <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  for i in 1 2 3 4 5 6 7 8 9 10; do apt-get update -qq && break; echo "build-deps: apt busy, retrying" >&2; sleep 15; done
fi

mkdir -p "$dir/src" && cd "$dir/src"
unpack() {  # package folder
  [ -d "$2" ] && return 0
  apt-get source --download-only "$1" >/dev/null 2>&1 || apt-get source --download-only "$1"
  dpkg-source --no-check -x "$(ls "$1"_*.dsc | head -1)" "$2" >/dev/null
}
unpack libsdl2 sdl2
unpack freetype freetype
unpack libsdl2-ttf sdl2-ttf
unpack libsdl2-mixer sdl2-mixer

# Each library is pointed at the ones built before it by path: emscripten's toolchain searches its
# own sysroot only, and widening the search would let the machine's native libraries in.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
freetype=(-DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a")
build() {  # name source-folder cmake-options...
  local name="$1" src="$2"; shift 2
  echo "build-deps: $name"
  emcmake cmake -S "$src" -B "$dir/build/$name" "${common[@]}" "$@" >"$dir/build-$name.log" 2>&1 &&
    cmake --build "$dir/build/$name" -j "$jobs" >>"$dir/build-$name.log" 2>&1 &&
    cmake --install "$dir/build/$name" >>"$dir/build-$name.log" 2>&1 ||
    { tail -30 "$dir/build-$name.log" >&2; echo "build-deps: $name failed (log: $dir/build-$name.log)" >&2; exit 1; }
}
build sdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf sdl2-ttf "${sdl[@]}" "${freetype[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
build sdl2-mixer sdl2-mixer "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
touch "$stamp"
