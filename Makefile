# The two everyday commands; everything else is plain CMake in build/.
BUILD ?= build
SANITIZE ?= build-sanitize
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local

.PHONY: deps configure build sanitize-build test run clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The suites that parse outside input (calendar files), built again with AddressSanitizer and
# UBSan: that is where memory faults hide. Only those suites and what they link are built.
sanitize-build: configure
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOY_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build $(SANITIZE) -j $(JOBS) --target calendarstore_tests sources_tests

# Installs the dependencies, builds warning-free and runs every test suite, then the
# sanitizer build of the calendar suites.
test: build sanitize-build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS) -R '^(calendarstore|sources)_tests$$'

# Installs the dependencies, builds, installs Kelvoy for this user (the program and its desktop
# entry, which handles "kelvoy:" links) and starts it. A Kelvoy already running takes over.
run: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	if command -v update-desktop-database >/dev/null; then update-desktop-database $(PREFIX)/share/applications; fi
	if command -v xdg-mime >/dev/null; then xdg-mime default kelvoy.desktop x-scheme-handler/kelvoy; fi
	setsid $(PREFIX)/bin/kelvoy >/dev/null 2>&1 &

clean:
	rm -rf $(BUILD) $(SANITIZE)
