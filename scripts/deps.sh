# Sourced by the scripts: installs the Debian packages they need.

# Runs a command as root: directly when we are root, else through sudo.
AsRoot() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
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
    AsRoot apt-get update -qq
    AsRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
# (openbox, and GNOME's mutter with the D-Bus session bus it needs), Xorg
# with the dummy driver for a monitor with a list of modes, Xlib and
# XTest for the driver, a headless Wayland compositor with Xwayland and the
# tools that drive it (IPC, virtual keyboard, screen capture, jq for its
# answers), the compositors nested in a virtual X server (weston, KDE's
# kwin_wayland; mutter is above) with libdecor's cairo plugin, which draws
# SDL2's decorations there as on users' desktops, and the runtime
# dependencies of the other SDL 1.2 library, whose own package the tests
# unpack into the build tree.
InstallEndToEndPackages() {
    InstallPackages xvfb xauth openbox mutter dbus-daemon libgl1-mesa-dri libx11-dev libxtst-dev
    InstallPackages xserver-xorg-core xserver-xorg-video-dummy
    InstallPackages sway xwayland wtype grim jq
    InstallPackages weston kwin-wayland libdecor-0-plugin-1-cairo
    case "$(pkg-config --modversion sdl)" in
        1.2.1[0-9]) InstallPackages libsdl2-2.0-0 ;;
        *) InstallPackages libcaca0 libasound2 libpulse0 libx11-6 libxext6 ;;
    esac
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
