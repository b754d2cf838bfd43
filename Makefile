# The two commands of the README, and the few around them. Each installs the
# Debian packages it needs first (scripts/install-deps.sh SET).
#   make demo     the product's main job, on the bundled sample
#   make test     install what is missing, build, run every test
#   make install  build what the Debian package holds (the filter, the PPDs, joblog, joblog-pin
#                 and the PIN agent) and install it into the system
#   make bench    the filter's speed and memory, and jobs per second through a
#                 desktop and its print server, with and without it (by hand, not in CI)
#   make fuzz     every fuzz target for FUZZ_SECONDS each, built with clang (Tests/Fuzz/README.md)
#   make deb      the Debian package printer-driver-zelvo (and its source package) in build/deb
#   make format   format every C and C++ file of the tree (.clang-format; scripts/tree-files.sh)
#   make test-bare RELEASE=bookworm|trixie   make test and make demo on a bare
#                 Debian from a clone of HEAD, in a chroot (as root, by hand)

TEST_BUILD    := build/test
RELEASE_BUILD := build/release
INSTALL_BUILD := build/install
FUZZ_BUILD    := build/fuzz
FUZZ_SECONDS  ?= 180
DEB_BUILD     := build/deb
JOBS          ?= 2

.PHONY: deps test release demo install bench fuzz deb format clean test-bare

# Everything any target but fuzz needs.
deps:
	@bash scripts/install-deps.sh test

test:
	@bash scripts/install-deps.sh test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOBLOG_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j$(JOBS)

release:
	@bash scripts/install-deps.sh demo
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_BUILD) -j$(JOBS)

# The demo's first screen is its story: the build says one line, and shows
# what the compiler said only when it fails.
demo:
	@bash scripts/install-deps.sh demo
	@mkdir -p $(RELEASE_BUILD)
	@echo "make demo: building $(RELEASE_BUILD) (its log: $(RELEASE_BUILD)/build.log)"
	@$(MAKE) --no-print-directory release > $(RELEASE_BUILD)/build.log 2>&1 || \
	  { cat $(RELEASE_BUILD)/build.log; echo "make demo: the build failed" >&2; exit 1; }
	@bash scripts/demo.sh $(RELEASE_BUILD)

# What the Debian package builds: no dialog extension, no tests.
install:
	@bash scripts/install-deps.sh build
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DJOBLOG_FILTER_ONLY=ON
	cmake --build $(INSTALL_BUILD) -j$(JOBS)
	cmake --install $(INSTALL_BUILD)

bench: release
	@bash scripts/install-deps.sh bench
	bash bench/run.sh $(RELEASE_BUILD)
	bash bench/print-load.sh $(RELEASE_BUILD)

deb:
	@bash scripts/install-deps.sh deb
	bash scripts/build-deb.sh $(DEB_BUILD)

fuzz:
	@bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOBLOG_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	JOBS=$(JOBS) bash Tests/Fuzz/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

format:
	bash scripts/tree-files.sh . '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 -r clang-format --style=file -i

test-bare:
	bash scripts/test-bare.sh $(RELEASE) $(BARE_TARGETS)

clean:
	rm -rf build
