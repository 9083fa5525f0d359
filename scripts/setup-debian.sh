#!/bin/sh
# Installs everything that building, running and testing Kerbo needs on a
# fresh Debian 12 machine. Safe to run again.
set -eu

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build pkg-config git \
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n qt6-svg-dev libgl-dev \
    libsqlite3-dev sqlite3 libicu-dev libgsf-1-dev libmimalloc-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang libclang-rt-14-dev \
    xvfb xauth xdg-utils hicolor-icon-theme fonts-dejavu-core fonts-liberation2 locales \
    libreoffice-calc libreoffice-writer libreoffice-core libreoffice-dev python3-uno \
    libreoffice-l10n-ru hunspell-ru

# The tests run under a Russian and an English desktop too.
for name in ru_RU en_US; do
    sed -i "s/^# *\($name\.UTF-8 UTF-8\)\$/\1/" /etc/locale.gen
    grep -qx "$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" >> /etc/locale.gen
    locale -a | grep -qx "$name.utf8" || generate=yes
done
if [ "${generate:-}" = yes ]; then
    locale-gen
fi
