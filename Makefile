# The two commands of the README: `make run` and `make test`.
# Both install what the machine lacks, configure and build first.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build program run test fast-test desktop-test soak-test package package-test install uninstall clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program folder: a first run does not wait for the test binaries.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target program

run: program
	$(BUILD_DIR)/nemoria/nemoria

# For the current user, as a desktop program (see README, "Install"); PURGE=1 also removes the alarms.
install: program
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nemoria_install
	$(BUILD_DIR)/installer/nemoria_install install $(BUILD_DIR)/nemoria

uninstall: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nemoria_install
	$(BUILD_DIR)/installer/nemoria_install uninstall $(if $(PURGE),--purge)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) -LE 'desktop|soak|package'

# The program on the real desktops from Debian's packages (KDE Plasma, GNOME Shell, LXQt), which CI
# leaves out: their packages are many, and the runs long. Run before a change to the tray, the focus or
# the windows' hints lands.
desktop-test: build
	./scripts/install-deps --desktops
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -L desktop

# The races of the end-to-end tests (a person typing through pop-ups, the close question, the countdown),
# twenty times in a row each, where the suite runs them three times. Run before a change to the focus,
# the input rules or the windows lands.
soak-test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -L soak

# The Debian package (debian/, dpkg-buildpackage), built from the files git knows in the tree; the .deb
# lands in $(BUILD_DIR)/package/.
package:
	./scripts/install-deps --package
	./scripts/build-package $(BUILD_DIR)/package

# The package built, lintian-checked, installed, upgraded and removed by dpkg in a throw-away root with a
# user starting the program, and built a second time in another folder to compare byte for byte.
package-test: build
	./scripts/install-deps --package
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -L package

fast-test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) -LE e2e

clean:
	rm -rf $(BUILD_DIR)
