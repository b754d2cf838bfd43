# What both package tests share, sourced by them. CTest starts them with:
#   JOBLOG_SOURCE           the source tree
#   JOBLOG_PACKAGE_WORK     where package.build puts its builds
#   JOBLOG_PROJECT_VERSION  CMake's project version
: "${JOBLOG_SOURCE:?the source tree}"
: "${JOBLOG_PACKAGE_WORK:?where the package builds go}"

PACKAGE=$(dpkg-parsechangelog -l "$JOBLOG_SOURCE/debian/changelog" -S Source)
VERSION=$(dpkg-parsechangelog -l "$JOBLOG_SOURCE/debian/changelog" -S Version)
ARCH=$(dpkg --print-architecture)
# The build package.install installs.
PACKAGE_BUILD=$JOBLOG_PACKAGE_WORK/first
PACKAGE_DEB=$PACKAGE_BUILD/${PACKAGE}_${VERSION}_$ARCH.deb
CUPS_SERVERBIN=$(cups-config --serverbin 2> /dev/null || echo /usr/lib/cups)
PPD_DIR=/usr/share/ppd/zelvo
# cups-driverd lists a PPD under /usr/share/ppd as lsb/usr/ and its path
# there; lpadmin -m takes that name.
PPD_NAME_PREFIX=lsb/usr/zelvo
# What cups's trigger reads to refresh the PPDs of this driver's queues.
PPD_UPDATER=/usr/share/cups/ppd-updaters/$PACKAGE.ppd-updater

# The models of the tree: every PPD in Filter/PPD among the tree's files (the
# package is built from them), so a model added there that the package misses
# fails the tests.
tree_ppds() {
  bash "$JOBLOG_SOURCE/scripts/tree-files.sh" "$JOBLOG_SOURCE" 'Filter/PPD/*.ppd' |
    tr '\0' '\n' | sed 's|^Filter/PPD/||'
}

# The value of one main keyword of a PPD, without its quotes.
ppd_keyword() {
  sed -n "s/^\*$2: *\"\(.*\)\".*/\1/p" "$1" | head -n 1
}

# The filter the package installs, which package.install's private
# scheduler runs; and the checks every test shares.
export JOBLOG_FILTER=$CUPS_SERVERBIN/filter/joblogfilter
source "$JOBLOG_SOURCE/Tests/Cups/checks.sh"
