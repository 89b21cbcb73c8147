# Installs the Debian packages the build, the program and the tests need.
# Sourced by run.sh and test.sh.
TAVLORA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-mysql libmariadb-dev libgl-dev qt6-translations-l10n
  mariadb-server mariadb-client galera-4 rsync
  libcurl4-openssl-dev zlib1g-dev
  libxlsxwriter-dev
  libgtest-dev libbenchmark-dev
  python3 python3-pyftpdlib
  poppler-utils python3-openpyxl
  xvfb xauth
  fonts-liberation2 fonts-dejavu-core
  dpkg-dev librsvg2-bin desktop-file-utils appstream
)

tavlora_install_deps() {
  local missing=()
  local p
  for p in "${TAVLORA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
