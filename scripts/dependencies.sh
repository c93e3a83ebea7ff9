# Installs the Debian packages that the build needs, when they are missing.
# Sourced by ./run and ./test.

ZANDOVA_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev libgtest-dev
                  libbenchmark-dev libtomlplusplus-dev nlohmann-json3-dev clang-format git)
# Match files: zstd for their blocks, OpenSSL's libcrypto for the SHA-256 of
# the strategy libraries.
ZANDOVA_PACKAGES+=(libzstd-dev libssl-dev)
# The Python package: the interpreter's headers, pybind11, NumPy and pytest.
ZANDOVA_PACKAGES+=(python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest)
# Tournaments: Dask for a cluster and bubblewrap for the sandbox (NumPy and
# pytest above).
ZANDOVA_PACKAGES+=(python3-distributed bubblewrap)
# The system-call filter of the processes that run strategies.
ZANDOVA_PACKAGES+=(libseccomp-dev pkgconf)

zandova_install_dependencies() {
    local missing=()
    local package
    for package in "${ZANDOVA_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
