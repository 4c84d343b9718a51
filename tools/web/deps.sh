#!/usr/bin/env bash
# Builds the libraries the web build links against, with Emscripten, from Debian's source packages.
# Everything lands in one cache folder outside the clone (SEEKCOZY_WEB_CACHE) and is built once: a library whose
# stamp matches what decides its result (its Debian version, the Emscripten version and its lines of this script)
# is skipped; anything else rebuilds it from a freshly unpacked source, so a warm machine runs the steps a new one
# does. Emscripten's own "ports" are never used (they download).
set -euo pipefail

CACHE=${SEEKCOZY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/seekcozy-web}
PREFIX=$CACHE/prefix
SRC=$CACHE/src
JOBS=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$PREFIX" "$SRC"

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "web deps: $* needs root; run: sudo $0" >&2
    exit 1
  fi
}

ensure_tools() {
  local missing=()
  for p in emscripten dpkg-dev cmake ninja-build pkg-config autoconf automake libtool; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    need_root "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Source packages come from the same Debian archive the machine already uses for binaries.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/seekcozy-deb-src.sources
  [ -f "$list" ] && return 0
  need_root "adding a deb-src entry"
  local found=0
  for f in /etc/apt/sources.list.d/debian.sources; do
    [ -f "$f" ] || continue
    # The first stanza is the main archive; the security archive serves no sources here.
    awk 'NF == 0 { exit } { print }' "$f" | sed 's/^Types: deb$/Types: deb-src/' > "$list"
    found=1
  done
  if [ "$found" = 0 ] && [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/seekcozy-deb-src.list
    touch "$list"
  fi
  apt-get update -qq
}

# fetch PKG VERSION: unpacks a fresh copy of Debian's source of PKG and prints its folder. The downloaded source
# files are kept (under $SRC/PKG/dl, with the version they are of) but every build unpacks them anew, so no build
# sees a tree an earlier one changed; a new version in the archive is downloaded again.
fetch() {
  local pkg=$1 ver=$2 dl=$SRC/$1/dl tree=$SRC/$1/tree
  if [ ! -f "$dl/.fetched" ] || [ "$(cat "$dl/.fetched")" != "$ver" ]; then
    rm -rf "$dl"; mkdir -p "$dl"
    (cd "$dl" && apt-get source --download-only -qq "$pkg=$ver" >/dev/null 2>&1) \
      || { echo "web deps: apt-get source $pkg=$ver failed" >&2; exit 1; }
    echo "$ver" > "$dl/.fetched"
  fi
  rm -rf "$tree"; mkdir -p "$tree"
  local dsc; dsc=$(ls "$dl"/*.dsc | head -n 1)
  (cd "$tree" && dpkg-source --no-check -x "$dsc" src >/dev/null 2>&1) \
    || { echo "web deps: unpacking $pkg failed" >&2; exit 1; }
  echo "$tree/src"
}

version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }

# recipe NAME: the text of everything that decides how NAME is built (its build function, the shared helpers and
# argument lists it uses, how its source is unpacked, the Emscripten version); a change to any of it rebuilds NAME.
recipe() {
  # sed reads the whole version text: head would close the pipe early and, under pipefail, fail the step.
  { declare -f "build_$1" cmake_lib fetch; declare -p ZLIB_ARGS; emcc --version 2>/dev/null | sed -n 1p; } | sha256sum | cut -c1-16
}
# built NAME KEY: true when NAME was built with KEY (its version and recipe) already.
built() { [ -f "$PREFIX/.stamp-$1" ] && [ "$(cat "$PREFIX/.stamp-$1")" = "$2" ]; }
stamp() { echo "$2" > "$PREFIX/.stamp-$1"; }

cmake_lib() {
  local name=$1 srcdir=$2; shift 2
  local build=$CACHE/build/$name
  rm -rf "$build"
  # Configure checks run their probes under node; this node's own fetch() cannot load a wasm file by path.
  emcmake cmake -S "$srcdir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$CACHE/log-$name.txt" 2>&1 \
    && cmake --build "$build" -j "$JOBS" >>"$CACHE/log-$name.txt" 2>&1 \
    && cmake --install "$build" >>"$CACHE/log-$name.txt" 2>&1
}

lib() {
  local name=$1 pkg=$2; shift 2
  local ver key; ver=$(version_of "$pkg")
  [ -n "$ver" ] || { echo "web deps: no source version of $pkg (is the deb-src entry there?)" >&2; exit 1; }
  key="$ver $(recipe "$name")"
  if built "$name" "$key"; then echo "web deps: $name $ver (cached)"; return 0; fi
  local t0=$SECONDS srcdir; srcdir=$(fetch "$pkg" "$ver")
  echo "web deps: building $name $ver"
  "build_$name" "$srcdir" || { echo "web deps: $name failed; see $CACHE/log-$name.txt" >&2; tail -n 30 "$CACHE/log-$name.txt" >&2; exit 1; }
  stamp "$name" "$key"
  rm -rf "$SRC/$pkg/tree"
  echo "web deps: $name built in $((SECONDS - t0)) s"
}

ZLIB_ARGS=(-DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include")
# Debian's zlib source lacks the files its CMake script lists for Windows, so its few C files are compiled directly.
build_zlib() {
  local src=$1 out=$CACHE/build/zlib
  rm -rf "$out"; mkdir -p "$out" "$PREFIX/lib" "$PREFIX/include"
  # What zlib's configure would do for a POSIX target. The source's own zconf.h goes: a quoted include would find
  # it beside the .c files before the generated one.
  sed -e 's/^#ifdef HAVE_UNISTD_H.*/#if 1/' -e 's/^#ifdef HAVE_STDARG_H.*/#if 1/' "$src/zconf.h.in" > "$out/zconf.h"
  rm -f "$src/zconf.h"
  (cd "$out" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
      trees uncompr zutil; do emcc -O2 -I. -c "$src/$f.c" -o "$f.o" || exit 1; done \
    && emar rcs "$PREFIX/lib/libz.a" ./*.o) >"$CACHE/log-zlib.txt" 2>&1 \
    && cp "$src/zlib.h" "$out/zconf.h" "$PREFIX/include/"
}
build_png() { cmake_lib png "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${ZLIB_ARGS[@]}"; }
build_zip() {
  cmake_lib zip "$1" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF "${ZLIB_ARGS[@]}"
}
build_freetype() {
  cmake_lib freetype "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON "${ZLIB_ARGS[@]}"
}
build_harfbuzz() {
  cmake_lib harfbuzz "$1" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DFREETYPE_DIR="$PREFIX"
}
build_sdl2() {
  cmake_lib sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_sdl2ttf() {
  cmake_lib sdl2ttf "$1" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
}
build_sodium() {
  local src=$1 log=$CACHE/log-sodium.txt
  # Debian's source ships no generated configure script.
  (cd "$src" && { [ -x configure ] || autoreconf -fi >"$log" 2>&1; } && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" --disable-shared --enable-static --without-pthreads \
      --disable-ssp --disable-asm --enable-minimal=no >>"$log" 2>&1 \
    && emmake make -j "$JOBS" >>"$log" 2>&1 && emmake make install >>"$log" 2>&1)
}
# zstd unpacks the scene pictures; its library is plain C, compiled directly (single-threaded, no assembly).
build_zstd() {
  local src=$1/lib out=$CACHE/build/zstd
  rm -rf "$out"; mkdir -p "$out" "$PREFIX/lib" "$PREFIX/include"
  (cd "$out" && for f in "$src"/common/*.c "$src"/compress/*.c "$src"/decompress/*.c; do
      emcc -O2 -DZSTD_DISABLE_ASM -DXXH_NAMESPACE=ZSTD_ -I"$src" -I"$src/common" -c "$f" -o "$(basename "$f" .c).o" || exit 1
    done && emar rcs "$PREFIX/lib/libzstd.a" ./*.o) >"$CACHE/log-zstd.txt" 2>&1 \
    && cp "$src/zstd.h" "$src/zstd_errors.h" "$src/zdict.h" "$PREFIX/include/"
}
json_header() {
  # nlohmann-json is header only: the host's copy serves the web build too.
  mkdir -p "$PREFIX/include"
  [ -d "$PREFIX/include/nlohmann" ] || cp -r /usr/include/nlohmann "$PREFIX/include/"
}

t_all=$SECONDS
ensure_tools
ensure_deb_src
lib zlib zlib
lib png libpng1.6
lib zip libzip
lib freetype freetype
lib harfbuzz harfbuzz
lib sdl2 libsdl2
lib sdl2ttf libsdl2-ttf
lib sodium libsodium
lib zstd libzstd
json_header
echo "web deps: ready in $PREFIX ($((SECONDS - t_all)) s)"
