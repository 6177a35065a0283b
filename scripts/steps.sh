# The steps that the commands of this folder are made of. Sourced by them, not run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export LC_ALL=C.UTF-8 DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 PYTHONDONTWRITEBYTECODE=1

python=/usr/bin/python3 # Debian's own, which sees the Python packages that apt installs

say() { echo "==> $*"; }
die() {
    echo "error: $*" >&2
    exit 1
}

# install_packages PACKAGE...: those of Debian's packages that are missing.
install_packages() {
    local package missing=() as_root=()
    for package; do
        [ "$(dpkg-query -Wf '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    say "Installing ${missing[*]}"
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get -qq update || echo "Some package lists could not be fetched; trying with the others."
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -qq install --no-install-recommends "${missing[@]}" >/dev/null
}

# build CMAKE_OPTION...
build() {
    command -v dotnet >/dev/null || die "the .NET 10 SDK is needed, with dotnet on PATH"
    install_packages cmake ninja-build make gcc libc6-dev g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev \
        patchutils xz-utils googletest libspdlog-dev libfmt-dev openssl python3 python3-pil fonts-roboto-unhinted
    local dependencies
    dependencies=$(cmake/dependencies/build)
    mkdir -p build
    ln -sfnT "$dependencies" build/deps
    say "Building"
    cmake --preset default --log-level=NOTICE "$@"
    cmake --build --preset default --parallel "$(nproc)"
}

# The tests and the sample sign their documents with the throw-away key, and answer for the default host names.
require_default_settings() {
    [ "$(grep -cE '^VELARUN_(TEST_)?UPDATE_(PUBLIC_KEY:.*=|URL:.*\.orvane\.example)$' build/CMakeCache.txt)" = 3 ] ||
        die "build/ is set up for your own server or key; scripts/build -U 'VELARUN_*' goes back to the defaults"
}

check_formatting() {
    install_packages clang-format
    say "Checking the formatting"
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
        xargs -0 clang-format --dry-run --Werror
}

# Gives the rest of the script a screen of its own.
start_xvfb() {
    install_packages xvfb xdotool
    trap stop_servers EXIT
    local ready
    exec {ready}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>build/xvfb.log)
    xvfb_pid=$!
    read -r -t 60 -u "$ready" DISPLAY || die "Xvfb did not start; see build/xvfb.log"
    export DISPLAY=:$DISPLAY
}

# Gives the rest of the script a running Wine, in a prefix of this checkout's own.
start_wine() {
    install_packages wine wine64 libgl1 libgl1-mesa-dri
    export WINEPREFIX=$PWD/build/wine WINEDEBUG=-all
    export WINEDLLOVERRIDES="mshtml=;winedbg.exe=;winemenubuilder.exe=;d3dcompiler_47=n,b"
    exec {wine_lock}>build/wine.lock
    flock -n "$wine_lock" || die "another command is using $WINEPREFIX"
    wine_started=true
    trap stop_servers EXIT
    stop_wine # in case a run was killed before it could
    if ! declare -f make_wine_prefix | cmp -s - "$WINEPREFIX/made-by"; then
        say "Making the Wine prefix"
        rm -rf "$WINEPREFIX"
        make_wine_prefix >build/wine.log 2>&1 &
        wait $! || die "that failed; see build/wine.log"
    fi
    # Xvfb has no window manager, for whose answer Wine would wait two seconds whenever a window is hidden.
    local managed=Y
    [ -z "${xvfb_pid-}" ] || managed=N
    {
        wineserver --persistent
        wine reg add 'HKCU\Software\Wine\X11 Driver' /f /v Managed /d $managed
    } >build/wine.log 2>&1 {wine_lock}>&-
    keep_wine_desktop
}

# Left alone, Wine starts its desktop process from the first program that wants a window, whose output it then holds
# open, and ends it a second after the last, when a program that is just starting gets no window. So a shell opens the
# desktop (rundll32 makes a window and does nothing), and then waits for input that never comes.
keep_wine_desktop() {
    coproc keeper { exec wine cmd 2>&1 {wine_lock}>&-; }
    echo 'start /wait rundll32 & echo ready' >&"${keeper[1]}"
    local line=
    until [[ $line == *ready* ]]; do
        read -r -t 120 -u "${keeper[0]}" line || die "Wine's desktop did not start"
    done
}

make_wine_prefix() {
    # Without mscoree Wine offers no download, but CoreCLR needs it afterwards.
    WINEDLLOVERRIDES="mscoree=;$WINEDLLOVERRIDES" wine wineboot --init
    wine winecfg -v win10
    # Each started program can so be given application-data and temporary folders of its own, through its environment.
    local folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
    wine reg add "$folders" /f /t REG_EXPAND_SZ /v AppData /d %SANDBOX_ROAMING%
    wine reg add "$folders" /f /t REG_EXPAND_SZ /v 'Local AppData' /d %SANDBOX_LOCAL%
    wine reg delete 'HKCU\Environment' /f /v TMP
    wine reg delete 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /f /v TMP
    wineserver --wait
    declare -f make_wine_prefix >"$WINEPREFIX/made-by"
}

stop_wine() {
    [ -d "$WINEPREFIX" ] || return 0
    wineserver --kill || true
    wineserver --wait
}

stop_servers() {
    [ -z "${wine_started-}" ] || stop_wine
    if [ -n "${xvfb_pid-}" ]; then
        kill "$xvfb_pid"
        wait "$xvfb_pid" || true
    fi
}
