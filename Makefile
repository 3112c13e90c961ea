# Kobel: `make run` plays the game, `make test` runs every test. Each first installs
# the Debian packages it needs that are missing (apt-get, through sudo when not root).

BUILD_PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev \
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev libx11-dev zlib1g-dev xvfb xauth xdotool x11-apps \
  fonts-dejavu-core

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test
SANITIZE_DIR := build/sanitize

.PHONY: run test build build-tests deps test-deps assets clean

run: build
	./$(RELEASE_DIR)/kobel

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKOBEL_TESTS=OFF -DKOBEL_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target kobel

# The whole suite on a warning-free build, then the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOBEL_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DKOBEL_WERROR=ON -DKOBEL_SANITIZE=ON -DKOBEL_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# Writes img/ and wav/ anew from the generator's sources.
assets: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKOBEL_TESTS=OFF -DKOBEL_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target make_assets
	./$(RELEASE_DIR)/tools/make_assets .

deps:
	@./tools/install-packages.sh $(BUILD_PACKAGES)

test-deps:
	@./tools/install-packages.sh $(BUILD_PACKAGES) $(TEST_PACKAGES)

clean:
	rm -rf build
