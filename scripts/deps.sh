# Sourced by the scripts: installs the Debian packages they need.

# Runs a command as root: directly when we are root, else through sudo.
AsRoot() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# The locks apt takes: dpkg's, and those of the package lists and of the
# downloaded packages. A freshly booted machine's automatic upgrades hold
# them for minutes; apt-get would stop at once, with "Could not get lock".
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
           /var/cache/apt/archives/lock)
apt_lock_timeout=600

# The process that holds a lock on the file $1, from the kernel's list of
# locks (an fcntl lock, as apt takes: flock(1) cannot see those, and
# /proc/locks needs no tool that a fresh machine may lack); fails when none.
LockHolder() {
    local inode device
    read -r inode device < <(stat -L -c '%i %d' "$1" 2>/dev/null) || return 1
    # The kernel lists the file as major:minor:inode, the device's numbers
    # in hexadecimal, split as glibc's major() and minor() split them.
    awk -v file="$(printf '%02x:%02x:%s' $(((device >> 8) & 0xfff)) \
                       $(((device & 0xff) | ((device >> 12) & 0xfff00))) "$inode")" \
        '$6 == file { print $5; found = 1; exit } END { exit !found }' /proc/locks
}

# Waits, at most apt_lock_timeout seconds, until no other process holds
# any of apt's locks, saying once why nothing happens meanwhile. dpkg's
# lock apt-get can wait for itself (DPkg::Lock::Timeout), but apt 2.6 does
# not wait for the others: "apt-get update" stops at once on the lists'.
AwaitAptLocks() {
    local lock holder waited=0 said=
    while [ "$waited" -lt "$apt_lock_timeout" ]; do
        holder=
        for lock in "${apt_locks[@]}"; do
            holder=$(LockHolder "$lock") && break
        done
        [ -z "$holder" ] && return 0
        if [ -z "$said" ]; then
            echo "Waiting for the package manager's lock $lock, which process $holder" \
                 "($(cat "/proc/$holder/comm" 2>/dev/null || echo unknown)) holds, as automatic" \
                 "upgrades do for minutes after a boot: at most $((apt_lock_timeout / 60)) minutes"
            said=yes
        fi
        sleep 1
        waited=$((waited + 1))
    done
}

# apt-get as root, once apt's locks are free, waiting for dpkg's should
# another process take it meanwhile.
AptGet() {
    AwaitAptLocks
    AsRoot env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$apt_lock_timeout" "$@"
}

# Installs those of the named packages that are not installed yet.
InstallPackages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    AptGet update -qq
    AptGet install -y -qq --no-install-recommends "${missing[@]}"
}

# What building vantrel needs. Either SDL 1.2 development package will do;
# they conflict, so one already there is kept.
InstallBuildPackages() {
    InstallPackages cmake g++ make pkg-config libglew-dev libgl-dev libwayland-dev libxrandr-dev libx11-xcb-dev
    if ! pkg-config --exists sdl 2>/dev/null; then
        InstallPackages libsdl1.2-compat-dev
    fi
}

# What running it on a virtual display needs: the X server, Mesa's
# software OpenGL, and tools to find, screenshot and drive the window.
InstallDisplayPackages() {
    InstallPackages xvfb xauth libgl1-mesa-dri x11-utils xdotool imagemagick
}

# What the end-to-end tests need: a virtual X server with window managers
# (openbox, and GNOME's mutter with the D-Bus session bus it needs), the
# dbus-launch most desktops have, which libdbus beneath SDL2 runs to start
# a bus where none is named (the tests check that the program has it start
# none, and end what it started where a bus is asked for), Xorg
# with the dummy driver for a monitor with a list of modes, Xlib and
# XTest for the driver, a headless Wayland compositor with Xwayland and the
# tools that drive it (IPC, virtual keyboard, screen capture, jq for its
# answers), the compositors nested in a virtual X server (weston, KDE's
# kwin_wayland; mutter is above) with libdecor's cairo plugin, which draws
# SDL2's decorations there as on users' desktops, and the runtime
# dependencies of the other SDL 1.2 library, whose own package the tests
# unpack into the build tree.
InstallEndToEndPackages() {
    InstallPackages xvfb xauth openbox mutter dbus-daemon dbus-x11 libgl1-mesa-dri libx11-dev \
        libxtst-dev
    InstallPackages xserver-xorg-core xserver-xorg-video-dummy
    InstallPackages sway xwayland wtype grim jq
    InstallPackages weston kwin-wayland libdecor-0-plugin-1-cairo
    case "$(pkg-config --modversion sdl)" in
        1.2.1[0-9]) InstallPackages libsdl2-2.0-0 ;;
        *) InstallPackages libcaca0 libasound2 libpulse0 libx11-6 libxext6 ;;
    esac
}

# What the Windows build and its tests need besides the libraries that
# scripts/windows-deps.sh builds: mingw-w64's compilers with the posix
# threading model, and wine to run the programs (wine64 for 64-bit ones;
# wine is the package with wineserver and wineboot).
InstallWindowsPackages() {
    InstallPackages g++-mingw-w64-x86-64-posix wine wine64
}

# Builds Windows' SDL 1.2 and GLEW once into $1/deps, then configures and
# cross-builds vantrel into $1 against them, with the CMake options that
# follow.
BuildWindows() {
    . "$root/scripts/windows-deps.sh"
    WindowsDeps "$1/deps" &&
        cmake -S "$root" -B "$1" --toolchain "$root/cmake/mingw-w64.cmake" \
              -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WINDOWS_DEPS="$(WindowsDepsPrefix "$1/deps")" \
              "${@:2}" &&
        cmake --build "$1" --parallel "$(nproc)"
}

# What the web build and its tests need: Emscripten (with its SDL 1.2, GLEW
# and OpenGL on WebGL), and headless Chromium driven over the DevTools
# protocol from Debian's Python, which reads its screenshots with PIL.
InstallWebPackages() {
    InstallPackages emscripten chromium python3-websocket python3-pil
}

# Configures and builds the web build into the folder given as $1, with the
# CMake options that follow. Debian's emcc runs Node with Debian's own
# modules, found only through NODE_PATH when the node first on PATH is
# another.
BuildWeb() {
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    emcmake cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=Release "${@:2}"
    cmake --build "$1" --parallel "$(nproc)"
}

# Configures and builds into the build folder given as $1, with the CMake
# options that follow.
Build() {
    cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${@:2}"
    cmake --build "$1" --parallel "$(nproc)"
}
