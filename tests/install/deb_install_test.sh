#!/usr/bin/env bash
# The .deb installs and plays on a clean Debian 12: a minimal system made by
# debootstrap (kept as a tarball in /var/tmp/helix7-deb-test between runs),
# unpacked afresh, where apt-get installs the package with what it depends
# on, and then helix7 --version, man -w helix7 and a capture of the installed
# sample run. Needs root (chroot, mount) and the network for the packages.
#
#   tests/install/deb_install_test.sh build-deb/helix7_1.0.0_amd64.deb
set -euo pipefail
deb=$(realpath "$1")
[ "$(id -u)" = 0 ] || { echo "deb_install_test: must run as root (chroot, mount)"; exit 2; }

home=/var/tmp/helix7-deb-test
base=$home/bookworm-minbase.tar
mkdir -p "$home/debs/partial"
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '/^deb / {print $2; exit}' /etc/apt/sources.list)
if [ ! -s "$base" ]; then
  tmp=$(mktemp -d "$home/base.XXXX")
  echo "deb_install_test: making a minimal Debian 12 once"
  debootstrap --variant=minbase bookworm "$tmp" "$mirror" >"$home/debootstrap.log" 2>&1 ||
    { tail -5 "$home/debootstrap.log"; rm -rf "$tmp"; exit 2; }
  tar -C "$tmp" -cf "$base" . && rm -rf "$tmp"
fi

root=$(mktemp -d /var/tmp/helix7-deb-root.XXXX)
cleanup() {
  for mount in dev/pts dev proc var/cache/apt/archives; do
    mountpoint -q "$root/$mount" && umount -l "$root/$mount"
  done
  rm -rf "$root"
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo 'APT::Sandbox::User "root";' >"$root/etc/apt/apt.conf.d/99deb-test"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --bind "$home/debs" "$root/var/cache/apt/archives"
cp "$deb" "$root/tmp/"

chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy sh -exc '
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq man-db "./tmp/$(basename "$1")" >/dev/null
    helix7 --version
    man -w helix7
    h7 capture -C /usr/share/helix7/sample --to 2000 --frames /tmp/frames >/dev/null
    test -s /tmp/frames/0002000.ppm
    echo "deb_install_test: installed, the manual found, the sample captured to 2 s"' sh "$deb"
