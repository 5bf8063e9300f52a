# qdvdemo: the two commands are `make run` and `make test`.
# Each installs the Debian packages it needs when they are missing, configures CMake
# into build/, builds, and then runs the demo from build/bin/ or runs the tests.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# A compiler warning stops the build (make run WERROR=OFF builds on with a compiler that
# warns about more).
WERROR     ?= ON

# Package lists: adding a package is one word in a list. x11-utils stands beside xterm:
# installed without it, xterm's recommendation "luit | x11-utils" takes luit, which on
# Debian 12 breaks the x11-utils that chromium needs later.
# SDL2 and Xlib: their headers for the build, their libraries for the window at run time.
RUN_PACKAGES  := cmake g++ make pkg-config python3 libdeflate-dev libsdl2-dev libx11-dev libchafa-dev help2man
# libpng and zlib: the tests read back the PNG files and kitty pictures with them.
TEST_PACKAGES := $(RUN_PACKAGES) libpng-dev zlib1g-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
                 clang libclang-rt-dev xvfb xauth xdotool x11-apps tmux xterm x11-utils \
                 clang-format clang-tidy python3 ccache
# make format and make lint (part of the test packages, for make test's lint part).
LINT_PACKAGES := $(RUN_PACKAGES) clang-format clang-tidy python3

# The web page (make web, make serve) and its test in headless Chromium (make test-web).
WEB_PACKAGES      := $(RUN_PACKAGES) emscripten python3
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium chromium-driver python3-selenium python3-pil

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
FUZZ_SMOKE_RUNS ?= 20000
# The whole program per input is slow: its target (program_fuzz) runs fewer inputs.
FUZZ_PROGRAM_SMOKE_RUNS ?= 300

.PHONY: all run test deps-run deps-test configure build bench fuzz fuzz-build fuzz-smoke soak \
        deps-test-all install-web test-unit test-kit test-asan test-tsan test-fuzz test-clang test-recipes gallery contact clean install web serve test-web deps-web deps-test-web \
        pictures format lint test-lint deps-lint accept-golden

all: build

# Install the listed Debian packages that are not installed yet, all in one apt
# transaction (so that no choice of an earlier install can block a later one), after
# refreshing apt's package lists; a failure names the packages.
define install_missing
	@missing=""; for p in $(sort $(1)); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  { $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; } || \
	  { echo "make: apt-get could not install the Debian packages:$$missing (its messages are above)" >&2; exit 1; }; \
	fi
endef

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))

# Everything the parts of make test need, in one transaction.
deps-test-all:
	$(call install_missing,$(TEST_PACKAGES) $(WEB_TEST_PACKAGES))

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQDV_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# make run [ARGS="--mode 1 --speed 200"]: builds only the program and its data files
# (the build's output is shown only when it fails), then runs build/bin/qdvdemo with
# screenshots saved in the directory make was started from. The program's own endings,
# 0 and 255 (Ctrl-Break, a closed window), are not errors of make's.
RUN_LOG   = $(BUILD)/make-run.log
SHOTS_DIR := $(or $(PWD),$(CURDIR))
run: deps-run configure
	@echo "Building qdvdemo in $(BUILD)/ ..."
	@cmake --build $(BUILD) -j $(JOBS) --target qdvdemo qdv_data >$(RUN_LOG) 2>&1 || { cat $(RUN_LOG); exit 1; }
	@$(BUILD)/bin/qdvdemo --screenshots '$(SHOTS_DIR)' $(ARGS); code=$$?; \
	  if [ $$code -ne 0 ] && [ $$code -ne 255 ]; then echo "qdvdemo ended with exit code $$code"; exit $$code; fi

# make install [PREFIX=/usr/local] [DESTDIR=...]: the programs, their data files in
# share/qdvdemo, the manual pages, a desktop entry and its icon (see dist/CMakeLists.txt).
PREFIX ?= /usr/local
install: deps-run configure
	@cmake --build $(BUILD) -j $(JOBS) --target qdv_dist >$(RUN_LOG) 2>&1 || { cat $(RUN_LOG); exit 1; }
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)' --strip

# The parts of make test, in order; part P is the target test-P. Every part runs even when
# one before it failed; the last two lines sum up every part and count them, and make
# test fails if any part failed. Adding a part: one more line here and its test-P target.
TEST_PARTS := unit
TEST_PARTS += asan
TEST_PARTS += tsan
TEST_PARTS += fuzz
TEST_PARTS += web
TEST_PARTS += clang
TEST_PARTS += kit
TEST_PARTS += lint
TEST_PARTS += recipes

test: deps-test-all
	@passed=0; failed=0; summary=""; \
	for part in $(TEST_PARTS); do \
	  if $(MAKE) --no-print-directory test-$$part; then verdict=passed; passed=$$((passed + 1)); \
	  else verdict=FAILED; failed=$$((failed + 1)); fi; \
	  summary="$$summary$${summary:+, }$$part $$verdict"; \
	done; \
	echo "make test: $$summary"; \
	echo "make test: $$passed passed, $$failed failed"; \
	[ $$failed -eq 0 ]

# Every test once (unit), then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (asan), the threaded ones under ThreadSanitizer (tsan), and
# each fuzz target briefly from its corpus (fuzz), the web page in headless Chromium
# (web), the whole tree compiled by clang (clang), and the examples against an installed
# kit (kit).
test-unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQDV_SANITIZE=address,undefined -DQDV_WERROR=$(WERROR) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) --timeout 900 -E '^WindowHost\.'

# The thread boundary: the keyboard, the pace, study mode's gate, and the window and terminal hosts run end to
# end with the ThreadSanitizer build of qdvdemo.
test-tsan:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQDV_SANITIZE=thread -DQDV_WERROR=$(WERROR) >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_machine test_hosts
	cd $(TSAN_BUILD) && SDL_RENDER_DRIVER=software TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS) --timeout 900 \
	  -R '^(Keyboard|Pacer|Study|StudyWindow|TerminalHost|TerminalPty|WindowHost)\.'

# Every target (tests, tools, benchmarks) compiled with clang, warnings as errors; nothing
# run, no optimisation and no debug information, to keep it quick.
CLANG_BUILD ?= build-clang
test-clang:
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
	  -DQDV_WERROR=$(WERROR) >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS)

fuzz-build:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQDV_FUZZ=ON \
	  -DQDV_SANITIZE=address,undefined -DQDV_WERROR=$(WERROR) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target qdv_fuzz

# Each fuzz target over its committed corpus plus a short run of new inputs.
test-fuzz: fuzz-smoke
fuzz-smoke: fuzz-build
	@for t in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
	  name=$$(basename $$t _fuzz); work=$$(mktemp -d); \
	  runs=$(FUZZ_SMOKE_RUNS); [ $$name != program ] || runs=$(FUZZ_PROGRAM_SMOKE_RUNS); \
	  echo "fuzz $$name: $$runs runs"; \
	  $$t -runs=$$runs -seed=1 $$work fuzz/corpus/$$name >$$work.log 2>&1 || { tail -40 $$work.log; exit 1; }; \
	  grep -E '^Done [0-9]+ runs' $$work.log || true; rm -rf $$work $$work.log; \
	done

# Each fuzz target for FUZZ_SECONDS seconds; new inputs go to fuzz/found/<name>/.
fuzz: fuzz-build
	@for t in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
	  name=$$(basename $$t _fuzz); mkdir -p fuzz/found/$$name; \
	  $$t -max_total_time=$(FUZZ_SECONDS) fuzz/found/$$name fuzz/corpus/$$name || exit 1; \
	done

# The README's pictures (docs/*.png) and the desktop icon, made again under Xvfb from the
# built programs (tools/pictures.sh); not part of make test.
PICTURE_PACKAGES := $(RUN_PACKAGES) xvfb xauth xdotool xterm imagemagick fonts-dejavu-core chafa tmux
pictures: configure
	$(call install_missing,$(PICTURE_PACKAGES))
	@cmake --build $(BUILD) -j $(JOBS) --target qdvdemo qdvdemo-gallery qdv_data >$(RUN_LOG) 2>&1 || { cat $(RUN_LOG); exit 1; }
	tools/pictures.sh $(BUILD)

# docs/SDK.md's pictures of every example in the window, the terminal and the web page, from
# the examples as make test-kit builds them (tools/sdk-pictures.sh); not part of make test.
SDK_PICTURES_PORT ?= 8001
.PHONY: sdk-pictures
sdk-pictures: test-kit
	$(call install_missing,$(PICTURE_PACKAGES) chromium)
	tools/sdk-pictures.sh $(BUILD)/kit-test/run/examples $(BUILD)/kit-test/web $(SDK_PICTURES_PORT)

# make deb: the Debian package, $(DEB_BUILD)/qdvdemo_VERSION_ARCH.deb, made by
# dpkg-buildpackage (debhelper, debian/) from a copy of the source files (not ignored) in
# $(DEB_BUILD)/qdvdemo/, then checked by lintian (an error fails make deb).
DEB_BUILD    ?= build-deb
DEB_PACKAGES := $(RUN_PACKAGES) debhelper dpkg-dev lintian
.PHONY: deb
deb:
	$(call install_missing,$(DEB_PACKAGES))
	@rm -rf $(DEB_BUILD) && mkdir -p $(DEB_BUILD)/qdvdemo
	@git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C $(DEB_BUILD)/qdvdemo -xf -
	cd $(DEB_BUILD)/qdvdemo && DEB_BUILD_OPTIONS=parallel=$(JOBS) dpkg-buildpackage -b -us -uc
	lintian --fail-on error $(DEB_BUILD)/qdvdemo_*.changes
	@ls $(DEB_BUILD)/*.deb

# make test-fresh [KEEP=1]: the README's two commands on a new Debian 12 root, made with
# mmdebstrap in $(FRESH_DIR)/root and removed at the end unless KEEP=1 (tools/test-fresh.sh).
# Not part of make test: it takes as long as a fresh build with every package.
FRESH_DIR ?= build-fresh
.PHONY: test-fresh
test-fresh:
	$(call install_missing,mmdebstrap)
	@$(SUDO) tools/test-fresh.sh '$(CURDIR)' "$$(git rev-parse HEAD)" '$(FRESH_DIR)' '$(JOBS)' '$(KEEP)'

# Every build folder this Makefile makes.
BUILD_DIRS = $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD) $(BENCH_BUILD) $(WEB_BUILD) $(DEB_BUILD) \
             $(RECIPES_BUILD)
clean:
	rm -rf --one-file-system $(sort $(BUILD_DIRS) $(FRESH_DIR))

# ---------------------------------------------------------------------------
# The web page: a static folder, build-web/page/, that holds only the page's files
# (index.html, page.js, qdvdemo.js, qdvdemo.wasm, qdvdemo.data), built with Debian's
# emscripten (whose library cache comes built in the package). The data files are made by
# the native build's qdv-mkdata. Emscripten's tools run on Debian's Node with its modules.
WEB_BUILD  ?= build-web
WEB_PAGE    = $(WEB_BUILD)/page
WEB_PORT   ?= 8000
WEB_PYTHON ?= /usr/bin/python3
EM_ENV     := NODE_PATH=/usr/share/nodejs

deps-web:
	$(call install_missing,$(WEB_PACKAGES))

deps-test-web:
	$(call install_missing,$(WEB_TEST_PACKAGES))

web: deps-web configure
	cmake --build $(BUILD) -j $(JOBS) --target qdv-mkdata
	$(EM_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DQDV_WEB=ON -DCMAKE_BUILD_TYPE=Release -DQDV_WERROR=$(WERROR) \
	  -DQDV_MKDATA=$(abspath $(BUILD))/tools/qdv-mkdata >/dev/null
	$(EM_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@ls -l $(WEB_PAGE)

# make install-web [PREFIX=/usr/local] [DESTDIR=...]: the kit's web side (an emscripten
# build of the library, its CMake package with qdv_add_web_page, the headers and the data)
# beside the native kit of make install (dist/kit/CMakeLists.txt).
install-web: web
	DESTDIR='$(DESTDIR)' cmake --install $(WEB_BUILD) --prefix '$(PREFIX)'

# The page for a person to open: http://127.0.0.1:$(WEB_PORT)/
serve: web
	@echo "qdvdemo in a web page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	cd $(WEB_PAGE) && $(WEB_PYTHON) -m http.server --bind 127.0.0.1 $(WEB_PORT)

# The page in headless Chromium against the gallery's pictures of the native build (and,
# stepped in study mode, against the screens of a replay of the calls so far).
test-web: deps-test-web web build
	$(WEB_PYTHON) tests/web/page_test.py --page $(WEB_PAGE) --gallery $(BUILD)/bin/qdvdemo-gallery \
	  --replay $(BUILD)/tests/replay_screens --kit-pages $(WEB_BUILD)/examples

# The kit: installed (with its web side) into a staging folder and moved, the examples built
# against it with CMake and pkg-config, each run with --gallery and compared with
# examples/golden/ by pixels, in a window and in a terminal; their web pages built against
# it and opened in headless Chromium (tests/kit/examples.sh).
test-kit: deps-test-web build web
	JOBS=$(JOBS) tests/kit/examples.sh $(BUILD) $(BUILD)/kit-test $(WEB_BUILD)

# Millions of random library operations (the test suite runs 100,000 per mode).
SOAK_CALLS ?= 3000000
soak: build
	QDV_SOAK_CALLS=$(SOAK_CALLS) $(BUILD)/tests/test_robust --gtest_filter='RandomOperations.*'

# Every page of both modes as PNG files, in build/gallery-mode0 and build/gallery-mode1.
gallery: build
	$(BUILD)/bin/qdvdemo-gallery --mode 0 --out $(BUILD)/gallery-mode0
	$(BUILD)/bin/qdvdemo-gallery --mode 1 --out $(BUILD)/gallery-mode1

# Contact sheets of both modes for the README: every page of a gallery run on one picture.
contact: build
	mkdir -p docs
	$(BUILD)/bin/qdvdemo-gallery --mode 0 --out $(BUILD)/gallery-mode0 --contact docs/contact-mode0.png >/dev/null
	$(BUILD)/bin/qdvdemo-gallery --mode 1 --out $(BUILD)/gallery-mode1 --contact docs/contact-mode1.png >/dev/null

# The speed table (docs/SPEED.md): a Release build in build-bench/; the pairs (the library
# beside its reference and its peers SDL2_gfx, cairo and pixman, timed by turns) run twice,
# so that an aim is met only when both runs meet it; the programs' aims (programs_bench: the
# stream's start-up, the gallery per mode, the window to its prompt, the kitty encoder; the
# web page's memory in Chromium, bench/web_memory.py) twice likewise; every other benchmark
# with JSON output;
# then one table of rates and ratios, the programs' aims, the peak memory of the stream host
# and the time to the first text frame; the terminal host over a link of 20 kB/s, twice.
BENCH_BUILD    ?= build-bench
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev libsdl2-gfx-dev libcairo2-dev libpixman-1-dev python3 \
                  $(WEB_TEST_PACKAGES) xvfb xauth xdotool x11-apps
BENCH_RESULTS   = $(abspath $(BENCH_BUILD))/results
# Each Google Benchmark five times; the table takes the median, which a busy machine disturbs least.
BENCH_REPEAT   ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
BENCH_RUNS     := graphics text table random_ops
BENCH_TARGETS  := pairs_bench programs_bench $(BENCH_RUNS:%=%_bench) hosts_bench thin_link_bench qdvdemo \
                  qdvdemo-gallery

bench:
	$(call install_missing,$(BENCH_PACKAGES))
	@$(MAKE) --no-print-directory web >/dev/null
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target $(BENCH_TARGETS)
	@rm -rf $(BENCH_RESULTS) && mkdir -p $(BENCH_RESULTS)
	@for run in 1 2; do \
	  echo "running pairs_bench, run $$run"; \
	  $(BENCH_BUILD)/bin/pairs_bench --out $(BENCH_RESULTS)/pairs-$$run.json 2>/dev/null || exit 1; \
	done
	@for run in 1 2; do \
	  echo "running programs_bench, run $$run (start-up, the gallery, the window, kitty)"; \
	  $(BENCH_BUILD)/bin/programs_bench --out $(BENCH_RESULTS)/programs-$$run.json || exit 1; \
	  echo "running web_memory.py, run $$run (the page's renderer in Chromium)"; \
	  $(WEB_PYTHON) bench/web_memory.py --page $(WEB_PAGE) --out $(BENCH_RESULTS)/web-memory-$$run.json || exit 1; \
	done
	@for b in $(BENCH_RUNS); do \
	  echo "running $${b}_bench"; \
	  $(BENCH_BUILD)/bin/$${b}_bench --benchmark_out=$(BENCH_RESULTS)/$$b.json \
	    --benchmark_out_format=json $(BENCH_REPEAT) >/dev/null 2>&1 || exit 1; \
	done
	@echo "running hosts_bench (start to first text frame)"
	@$(BENCH_BUILD)/bin/hosts_bench --benchmark_filter='^BM_(StartToFirstTextFrame|TerminalStartToBanner)/' \
	  --benchmark_out=$(BENCH_RESULTS)/hosts.json --benchmark_out_format=json $(BENCH_REPEAT) >/dev/null 2>&1
	@for run in 1 2; do \
	  echo "running thin_link_bench, run $$run (the terminal host at 20 kB/s)"; \
	  $(BENCH_BUILD)/bin/thin_link_bench --benchmark_out=$(BENCH_RESULTS)/slow-link-$$run.json \
	    --benchmark_out_format=json 2>/dev/null | grep '^BM_' || exit 1; \
	done
	@python3 bench/table.py $(BENCH_RESULTS)/*.json

# ---------------------------------------------------------------------------
# The house style and the lints. make format formats every C and C++ file of the tree in
# place with .clang-format (what lies between `// clang-format off` and `// clang-format on`
# keeps its hand-laid layout). make lint changes nothing and fails on a file that make
# format would change, on an include against the layers' arrows (tools/check_includes.py),
# or on a finding of the small clang-tidy set of .clang-tidy in src/ and tools/ (over the
# build's compile_commands.json).
FORMAT_FILES = $(shell git ls-files '*.c' '*.cpp' '*.h' ':!:fuzz/corpus/*')
TIDY_FILES   = $(shell git ls-files 'src/*.cpp' 'tools/*.cpp')

deps-lint:
	$(call install_missing,$(LINT_PACKAGES))

format: deps-lint
	@clang-format -i $(FORMAT_FILES)
	@echo "make format: $(words $(FORMAT_FILES)) files in the house style"

lint: deps-lint configure
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "make lint: every file is formatted"
	@python3 tools/check_includes.py . && echo "make lint: every include follows the arrows"
	@run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet $(TIDY_FILES) >$(BUILD)/lint-tidy.log 2>&1 || \
	  { grep -E 'warning:|error:' -A3 $(BUILD)/lint-tidy.log; echo "make lint: clang-tidy found the above" >&2; exit 1; }
	@echo "make lint: clang-tidy finds nothing in $(words $(TIDY_FILES)) files"


# make test's part: the lints as they are.
test-lint: lint

# The recipes of docs/ARCHITECTURE.md applied as written to a copy of the tree
# (tests/recipes/recipes.py): a screen, a library operation, a host and a part of make test,
# the targets their tests need built in $(RECIPES_BUILD)/tree/build (through ccache, which
# reuses what build/ compiled), and those tests run.
RECIPES_BUILD ?= build-recipes
test-recipes:
	python3 tests/recipes/recipes.py '$(CURDIR)' '$(RECIPES_BUILD)' '$(JOBS)'

# A golden checksum that stopped matching leaves its picture in build/golden/
# (NAME-ACTUAL.png), the pixels that differ from tests/golden/NAME.png (NAME-DIFF.png) and
# its new value; after looking at the pictures, make accept-golden writes the new values
# into the tests and the pictures into tests/golden/ (tools/accept_golden.py).
accept-golden:
	@python3 tools/accept_golden.py . $(BUILD)/golden
