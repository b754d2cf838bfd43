# The two commands of the README, and the few around them.
#   make demo     the product's main job, on the bundled sample
#   make test     install what is missing, build, run every test
#   make install  install the filter (and what later parts add) into the system's CUPS
#   make bench    the filter's speed and memory benchmark (by hand, not in CI)
#   make fuzz     every fuzz target for FUZZ_SECONDS each, built with clang (Tests/Fuzz/README.md)
#   make deb      the Debian package printer-driver-zelvo (and its source package) in build/deb
#   make format   format every C and C++ file of the tree (.clang-format; scripts/tree-files.sh)
#   make test-bare RELEASE=bookworm|trixie   make test and make demo on a bare
#                 Debian from a clone of HEAD, in a chroot (as root, by hand)

TEST_BUILD    := build/test
RELEASE_BUILD := build/release
FUZZ_BUILD    := build/fuzz
FUZZ_SECONDS  ?= 180
DEB_BUILD     := build/deb
JOBS          ?= 2

.PHONY: deps test release demo install bench fuzz deb format clean test-bare

deps:
	@bash scripts/install-deps.sh

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOBLOG_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j$(JOBS)

release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_BUILD) -j$(JOBS)

# The demo's first screen is its story: the build says one line, and shows
# what the compiler said only when it fails.
demo: deps
	@mkdir -p $(RELEASE_BUILD)
	@echo "make demo: building $(RELEASE_BUILD) (its log: $(RELEASE_BUILD)/build.log)"
	@$(MAKE) --no-print-directory release > $(RELEASE_BUILD)/build.log 2>&1 || \
	  { cat $(RELEASE_BUILD)/build.log; echo "make demo: the build failed" >&2; exit 1; }
	@bash scripts/demo.sh $(RELEASE_BUILD)

install: release
	cmake --install $(RELEASE_BUILD)

bench: release
	bash bench/run.sh $(RELEASE_BUILD)

deb: deps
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
