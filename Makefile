# The two everyday commands; everything else is plain CMake in build/.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local

.PHONY: deps configure build test run clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Installs the dependencies, builds warning-free and runs every test suite.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Installs the dependencies, builds, installs Kelvoy for this user (the program and its desktop
# entry, which handles "kelvoy:" links) and starts it. A Kelvoy already running takes over.
run: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	if command -v update-desktop-database >/dev/null; then update-desktop-database $(PREFIX)/share/applications; fi
	if command -v xdg-mime >/dev/null; then xdg-mime default kelvoy.desktop x-scheme-handler/kelvoy; fi
	setsid $(PREFIX)/bin/kelvoy >/dev/null 2>&1 &

clean:
	rm -rf $(BUILD)
