#!/usr/bin/env bash
# windows-deps.sh [CACHE]: builds, once, the libraries the Windows build
# links (GLEW 2.2 and the classic SDL 1.2.15, for x86_64-w64-mingw32) from
# Debian's source packages, and installs them into CACHE/prefix: include/,
# lib/ (import libraries, SDLmain), bin/ (the DLLs) and lib/pkgconfig/.
# CACHE is the argument, else VANTREL_WINDOWS_DEPS, else build-windows/deps
# under the tree. Run directly it builds; sourced, it defines WindowsDeps
# (and WindowsDepsPrefix) for the script that sources it.
#
# Why from source: Debian packages neither library for mingw-w64, and the
# upstream archives would be fetched from elsewhere than the package
# manager that every other dependency comes from. The compatibility
# library's source package cannot be fetched (its .orig.tar.gz is gone),
# so the classic SDL 1.2.15 is the one Windows gets.

windows_deps_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$windows_deps_scripts/deps.sh"

windows_deps_host=x86_64-w64-mingw32
# The posix threading model's compilers, named outright: the unsuffixed
# names follow an alternative that may point at the win32 model's.
windows_deps_cc=$windows_deps_host-gcc-posix
# What the stamp records besides the sources' versions: raised whenever
# this script builds or installs otherwise, so that a cache made by an
# older one is built again rather than taken as it is.
windows_deps_recipe=2
# Our deb-src entries (.sources, and .list for one-line entries), in files
# of their own so that it is plain whose they are.
windows_deps_sources=/etc/apt/sources.list.d/vantrel-deb-src

# The prefix the libraries are installed into, for the cache given as $1
# (or the default one).
WindowsDepsPrefix() {
    echo "$(realpath -m "${1:-${VANTREL_WINDOWS_DEPS:-$windows_deps_scripts/../build-windows/deps}}")/prefix"
}

# Prints the step's line ($1), then runs the command that follows with its
# output in the log $windows_deps_logs/$2.log; on failure says which step
# failed, with the log's last lines, and fails.
WindowsDepsStep() {
    local what=$1 log=$windows_deps_logs/$2.log
    shift 2
    echo "windows-deps: $what"
    if ! "$@" >"$log" 2>&1; then
        echo "windows-deps: FAILED: $what (the end of $log follows)" >&2
        tail -n 20 "$log" >&2
        return 1
    fi
}

# Whether apt knows any source package list (a deb-src entry, in either
# format, in any file).
HaveSourceEntries() {
    [ -n "$(apt-get indextargets --format '$(CREATED_BY)' 'Created-By: Sources' 2>/dev/null)" ]
}

# Adds, where apt has no deb-src entry at all, our own: each deb stanza of
# the machine's copied with Types: deb-src (and each one-line deb entry as
# deb-src, in a .list file beside it), so that sources come from the
# mirrors, and are checked with the keys, that the binaries are. Then
# reads the lists, unless apt has them already.
AddSourceEntries() {
    if ! HaveSourceEntries; then
        local stanzas lines
        # A stanza is a paragraph (awk's records end with each file): its
        # Types line is replaced, the rest (comments, URIs, Suites,
        # Signed-By...) kept.
        stanzas=$(awk '
            BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ {
                sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' /etc/apt/sources.list.d/*.sources 2>/dev/null)
        lines=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
                sed -n 's/^\([[:space:]]*\)deb\([[:space:]]\)/\1deb-src\2/p')
        [ -n "$stanzas$lines" ] || { echo "apt has no deb entry to copy as deb-src"; return 1; }
        if [ -n "$stanzas" ]; then
            echo "$stanzas" | AsRoot tee "$windows_deps_sources.sources" >/dev/null || return 1
        fi
        if [ -n "$lines" ]; then
            echo "$lines" | AsRoot tee "$windows_deps_sources.list" >/dev/null || return 1
        fi
    fi
    HaveSources || AptGet update -qq || return 1
    HaveSources || { echo "apt knows no source package glew or libsdl1.2"; return 1; }
}

# Whether apt's lists hold both source packages.
HaveSources() {
    apt-cache showsrc --only-source glew libsdl1.2 2>/dev/null |
        grep -x 'Package: \(glew\|libsdl1.2\)' | sort -u | wc -l | grep -qx 2
}

# Fetches and unpacks both source packages into $windows_deps_src, with
# Debian's patches applied (apt-get source has dpkg-source do it), and
# checks they are the versions this script builds.
FetchSources() {
    local sandbox=()
    # As root, apt fetches as root too: its _apt user could not write here.
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    rm -rf "$windows_deps_src" && mkdir -p "$windows_deps_src" || return 1
    (cd "$windows_deps_src" && apt-get "${sandbox[@]}" source --only-source glew libsdl1.2) || return 1
    windows_deps_glew=$(echo "$windows_deps_src"/glew-2.2.*/)
    windows_deps_sdl=$(echo "$windows_deps_src"/libsdl1.2-1.2.15*/)
    [ -f "$windows_deps_glew/Makefile" ] || { echo "no GLEW 2.2 among: $(ls "$windows_deps_src")"; return 1; }
    [ -f "$windows_deps_sdl/configure" ] || { echo "no SDL 1.2.15 among: $(ls "$windows_deps_src")"; return 1; }
    windows_deps_glew_version=$(dpkg-parsechangelog -l "$windows_deps_glew/debian/changelog" -S Version) &&
        windows_deps_sdl_version=$(dpkg-parsechangelog -l "$windows_deps_sdl/debian/changelog" -S Version)
}

# GLEW's own Makefile with its mingw-w64 configuration, which links the
# DLL with the cross ld itself (no C runtime: it imports only Windows' own
# DLLs). Only the DLL and its import library: the static library is not
# what the Windows build links.
BuildGlew() {
    make -C "$windows_deps_glew" -j"$(nproc)" SYSTEM=linux-mingw64 HOST=$windows_deps_host \
         CC=$windows_deps_cc glew.lib.shared
}

# GLEW's install.lib is written for SYSTEM=mingw: with linux-mingw64 it
# puts the DLL in lib/ and leaves out its import library, so the two are
# installed here. GLEW_NO_GLU is upstream's switch for a glew.pc that does
# not require glu: no glu.pc exists for Windows, and Windows' glu32 is not
# what GLEW needs (glew.h includes mingw-w64's GL/glu.h all the same).
InstallGlew() {
    make -C "$windows_deps_glew" SYSTEM=linux-mingw64 GLEW_NO_GLU=-DGLEW_NO_GLU \
         GLEW_PREFIX="$windows_deps_prefix" GLEW_DEST="$windows_deps_prefix" install.include install.pkgconfig &&
        install -D -m 0755 "$windows_deps_glew/lib/glew32.dll" "$windows_deps_prefix/bin/glew32.dll" &&
        install -D -m 0644 "$windows_deps_glew/lib/libglew32.dll.a" "$windows_deps_prefix/lib/libglew32.dll.a"
}

# SDL's own configure (upstream's, as shipped), for the DLL alone: the
# static library would double the build for nothing the Windows build
# links. Its mutexes are made critical sections first
# (windows-deps/sdl12_win32_mutex.c says why). Two of Debian's changes are
# undone first:
# - dont_propagate_lpthread.diff makes sdl.pc and sdl-config give "-lSDL"
#   alone, to keep -lpthread from Linux programs; on Windows it drops
#   -lmingw32 -lSDLmain and -mwindows, without which a program (whose main
#   SDL's headers rename SDL_main) does not link.
# - Debian's patch to configure.in (pkg-config looked for by the host's
#   name) takes effect only through autoreconf, which Debian's build runs
#   and this one does not: configure is given the newer time, or make
#   would warn on every build that configure.in is out of date. The
#   pkg-config configure finds is kept to this prefix's own .pc files.
ConfigureSdl() {
    (
        cd "$windows_deps_sdl" &&
            cp "$windows_deps_scripts/windows-deps/sdl12_win32_mutex.c" src/thread/win32/SDL_sysmutex.c &&
            patch -R -p1 <debian/patches/dont_propagate_lpthread.diff &&
            touch configure &&
            PKG_CONFIG_LIBDIR=$windows_deps_prefix/lib/pkgconfig \
                ./configure --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" --host=$windows_deps_host \
                            --prefix="$windows_deps_prefix" --disable-static CC=$windows_deps_cc
    )
}

BuildSdl() {
    make -C "$windows_deps_sdl" -j"$(nproc)"
}

# Headers, libraries (libtool puts the DLL in bin/) and sdl.pc; not
# sdl-config and sdl.m4 (pkg-config does their work) nor the manual pages.
# libtool's records of the libraries (.la) go: only libtool reads them,
# and they name the build's absolute paths.
InstallSdl() {
    make -C "$windows_deps_sdl" install-hdrs install-lib &&
        install -D -m 0644 "$windows_deps_sdl/sdl.pc" "$windows_deps_prefix/lib/pkgconfig/sdl.pc" &&
        rm -f "$windows_deps_prefix"/lib/*.la
}

# The .pc files, mended: the prefix each names is made its own folder's
# (${pcfiledir}), so that the cache still serves once moved or restored
# elsewhere; glew.pc also loses the -L of this machine's mingw-w64 folder,
# which the cross compiler searches by itself.
MendPkgConfig() {
    local pc=$windows_deps_prefix/lib/pkgconfig
    sed -i -e 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$pc/sdl.pc" "$pc/glew.pc" &&
        sed -i -e 's|^exec_prefix=.*|exec_prefix=${prefix}|' -e 's|^libdir=.*|libdir=${prefix}/lib|' \
               -e "s| -L/usr/$windows_deps_host/lib||" "$pc/glew.pc" &&
        ! grep -l "$windows_deps_prefix\|^Requires:.*[a-z]" "$pc/sdl.pc" "$pc/glew.pc" &&
        PKG_CONFIG_LIBDIR=$pc pkg-config --cflags --libs sdl glew
}

# What the Windows build needs, each file there.
windows_deps_files=(include/GL/glew.h include/SDL/SDL.h include/SDL/SDL_config.h
                    lib/libglew32.dll.a lib/libSDL.dll.a lib/libSDLmain.a bin/glew32.dll bin/SDL.dll
                    lib/pkgconfig/glew.pc lib/pkgconfig/sdl.pc)

# Whether every file the Windows build needs is in the prefix.
CheckPrefix() {
    local file missing=0
    for file in "${windows_deps_files[@]}"; do
        [ -s "$windows_deps_prefix/$file" ] || { echo "missing: $file"; missing=1; }
    done
    return $missing
}

# Builds and installs both libraries, unless the prefix holds them as this
# script builds them (the stamp names the recipe and the versions).
WindowsDeps() {
    local started=$SECONDS stamp
    windows_deps_prefix=$(WindowsDepsPrefix "${1:-}")
    stamp=$windows_deps_prefix/.vantrel-windows-deps
    if [ "$(head -n 1 "$stamp" 2>/dev/null)" = "recipe $windows_deps_recipe" ] && CheckPrefix >/dev/null; then
        echo "windows-deps: $(tail -n 1 "$stamp") already in $windows_deps_prefix: nothing to do"
        return 0
    fi
    local cache
    cache=$(dirname "$windows_deps_prefix")
    windows_deps_src=$cache/src windows_deps_logs=$cache/logs
    rm -rf "$windows_deps_prefix" "$windows_deps_logs" && mkdir -p "$windows_deps_logs" || {
        echo "windows-deps: FAILED: cannot make $windows_deps_logs" >&2
        return 1
    }
    # Outside the logged steps, so that a wait for apt's lock shows.
    AwaitAptLocks
    WindowsDepsStep "packages: dpkg-dev, mingw-w64 (posix threads), make, pkg-config" packages \
        InstallPackages dpkg-dev g++-mingw-w64-x86-64-posix make pkg-config || return 1
    WindowsDepsStep "deb-src entries, where apt has none" sources AddSourceEntries || return 1
    WindowsDepsStep "fetching Debian's source packages glew and libsdl1.2" fetch FetchSources || return 1
    WindowsDepsStep "building GLEW $windows_deps_glew_version with $(nproc) jobs" glew-build BuildGlew || return 1
    WindowsDepsStep "installing GLEW" glew-install InstallGlew || return 1
    WindowsDepsStep "configuring SDL $windows_deps_sdl_version" sdl-configure ConfigureSdl || return 1
    WindowsDepsStep "building SDL with $(nproc) jobs" sdl-build BuildSdl || return 1
    WindowsDepsStep "installing SDL" sdl-install InstallSdl || return 1
    WindowsDepsStep "mending sdl.pc and glew.pc" pkgconfig MendPkgConfig || return 1
    WindowsDepsStep "checking the prefix" check CheckPrefix || return 1
    printf 'recipe %s\nGLEW %s and SDL %s for %s\n' "$windows_deps_recipe" "$windows_deps_glew_version" \
        "$windows_deps_sdl_version" "$windows_deps_host" >"$stamp"
    echo "windows-deps: done in $((SECONDS - started)) s: $windows_deps_prefix"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -uo pipefail
    WindowsDeps "$@"
fi
