# Kobel: `make run` plays the game, `make test` runs every test. Each first installs
# the Debian packages it needs that are missing (apt-get, through sudo when not root).

BUILD_PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev \
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev libx11-dev zlib1g-dev xvfb xauth xdotool x11-apps \
  fonts-dejavu-core

# libFuzzer comes with clang's runtime libraries.
FUZZ_PACKAGES := clang libclang-rt-14-dev

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test
SANITIZE_DIR := build/sanitize
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 180
FUZZ_TARGETS := picture sound text

.PHONY: run test fuzz build build-tests deps test-deps assets clean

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

# Fuzzes each loader for FUZZ_SECONDS with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer. A target's corpus grows in build/fuzz/corpus/<target>,
# seeded from tests/fuzz/corpus/<target>. An input that fails lands in build/fuzz/ as
# <target>-crash-*, -leak-*, -timeout-* or -oom-*: once the fault is fixed, add it
# to tests/fuzz/corpus/<target>/ so that `make test` replays it for good.
fuzz: test-deps
	@./tools/install-packages.sh $(FUZZ_PACKAGES)
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOBEL_FUZZ=ON -DKOBEL_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzz)
	@status=0; for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target; \
	  cp -n tests/fuzz/corpus/$$target/* $(FUZZ_DIR)/corpus/$$target/; \
	  echo "Fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_DIR)/tests/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -rss_limit_mb=2048 -artifact_prefix=$(FUZZ_DIR)/$$target- \
	    $(FUZZ_DIR)/corpus/$$target || status=1; \
	done; exit $$status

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
