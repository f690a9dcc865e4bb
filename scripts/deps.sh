# Installs the Debian packages Leapling needs when any is missing. Sourced by the play and test scripts.
# Usage: leapling_install_packages PACKAGE...

leapling_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "error: these packages are missing and sudo is not available: ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
# What .ci/run needs beyond the tests: the save kill harness is a python script; the layout check runs clang-format,
# the static checks clang-tidy.
LEAPLING_CI_PACKAGES=(python3 clang-format clang-tidy)

# The compiler, build tools and libraries of the game itself.
LEAPLING_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-image-dev
                         libsdl2-ttf-dev libbox2d-dev libopenal-dev libsndfile1-dev zlib1g-dev libcurl4-openssl-dev)
# What the tests need on top.
LEAPLING_TEST_PACKAGES=(libgtest-dev libgmock-dev libcpp-httplib-dev libssl-dev)
# Building the Debian package (dpkg-shlibdeps and file compute its dependencies) and checking what it installs.
LEAPLING_PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils appstream)
# The browser build: Emscripten, Debian's source packages of the libraries (apt-get source needs dpkg-dev) and the
# browser its test drives (and npm, for the test's puppeteer-core, where node brings none).
LEAPLING_WEB_PACKAGES=(emscripten cmake ninja-build pkg-config dpkg-dev python3)
LEAPLING_WEB_TEST_PACKAGES=(chromium)
