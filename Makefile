# qdvdemo: the two commands are `make run` and `make test`.
# Each installs the Debian packages it needs when they are missing, configures CMake
# into build/, builds, and then runs the demo from build/bin/ or runs the tests.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

RUN_PACKAGES  := cmake g++ make pkg-config libpng-dev libsdl2-dev
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev googletest libbenchmark-dev \
                 clang libclang-rt-dev xvfb xauth xdotool x11-apps tmux

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all run test deps-run deps-test configure build bench fuzz soak gallery contact clean

all: build

# Install the listed Debian packages that are not installed yet.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run build
	cd $(BUILD)/bin && ./qdvdemo

test: deps-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

clean:
	rm -rf $(BUILD)
