# The two commands of the README, plus the benchmarks.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build test test-sqlite test-postgres run bench clean fuzz fuzz-build fuzz-corpus reliability screens

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite on SQLite files, then on a PostgreSQL server of its own.
test: build fuzz-build
	@scripts/run-tests $(BUILD) $(JOBS); rc=$$?; scripts/run-fuzz-corpus $(FUZZ_BUILD) && exit $$rc

# One engine only: make test-sqlite, make test-postgres.
test-sqlite: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 300

test-postgres: build
	@scripts/with-test-postgres bash -c 'cd $(BUILD) && QT_QPA_PLATFORM=offscreen \
		QTWEBENGINE_DISABLE_SANDBOX=1 ctest --output-on-failure -j $(JOBS) --timeout 300'

run: build
	@scripts/demo-folder $(BUILD)
	MARROWBY_HOME=$(CURDIR)/$(BUILD)/demo $(BUILD)/src/shell/Marrowby

# One picture of each screen, as a user sees it on a display of 1366×768,
# into $(BUILD)/screens/ for review (nothing compares them).
screens: configure
	cmake --build $(BUILD) -j $(JOBS) --target screens_xcb_test
	rm -rf $(BUILD)/screens && mkdir -p $(BUILD)/screens
	MARROWBY_SCREENS=$(CURDIR)/$(BUILD)/screens QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 \
		xvfb-run -a -s "-screen 0 1366x768x24" $(BUILD)/tests/xcb/screens_xcb_test --gtest_filter='*WritesAPictureOfEachScreen*'
	@ls $(BUILD)/screens | wc -l | xargs echo "pictures in $(BUILD)/screens:"

# Each benchmark program, then one table of every measure beside its reference.
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@scripts/demo-folder $(BUILD) > /dev/null
	@mkdir -p $(BUILD)/bench/results
	@for b in $(BUILD)/bench/bench_*; do n=$$(basename $$b); [ -f "$$b" ] && [ -x "$$b" ] || continue; [ "$$n" = bench_summary ] && continue; \
		echo "== $$n"; "$$b" --benchmark_out=$(BUILD)/bench/results/$$n.json --benchmark_out_format=json; done
	@$(BUILD)/bench/bench_summary $(BUILD)/bench/results

# The order save killed 1,000 times and four bookers under load, on both
# engines (the short runs of the same tests are part of make test).
RELIABILITY_KILLS ?= 1000
RELIABILITY_ATTEMPTS ?= 500
reliability: configure
	cmake --build $(BUILD) -j $(JOBS) --target orders_test
	cd $(BUILD) && MARROWBY_KILLS=$(RELIABILITY_KILLS) MARROWBY_LOAD_ATTEMPTS=$(RELIABILITY_ATTEMPTS) \
		QT_QPA_PLATFORM=offscreen src/orders/orders_test \
		--gtest_filter='*KilledDuringSaves*:*FourProgramsBookingRandomItems*'
	@scripts/with-test-postgres bash -c 'cd $(BUILD) && MARROWBY_KILLS=$(RELIABILITY_KILLS) \
		MARROWBY_LOAD_ATTEMPTS=$(RELIABILITY_ATTEMPTS) MARROWBY_TEST_ENGINE=postgres QT_QPA_PLATFORM=offscreen \
		src/orders/orders_test --gtest_filter="*KilledDuringSaves*:*FourProgramsBookingRandomItems*"'

# The money writes (payment, bill run, trade, tax invoice) killed
# RELIABILITY_KILLS times each on both engines, then the durable server
# killed RELIABILITY_SERVER_KILLS times during saves (the short runs of the
# client kills are part of make test).
RELIABILITY_SERVER_KILLS ?= 100
.PHONY: reliability-money
reliability: reliability-money
reliability-money: configure
	cmake --build $(BUILD) -j $(JOBS) --target reliability_test money_writer
	cd $(BUILD) && MARROWBY_KILLS=$(RELIABILITY_KILLS) QT_QPA_PLATFORM=offscreen \
		tests/reliability/reliability_test --gtest_filter='Money/*'
	@scripts/with-test-postgres bash -c 'cd $(BUILD) && MARROWBY_KILLS=$(RELIABILITY_KILLS) \
		QT_QPA_PLATFORM=offscreen tests/reliability/reliability_test --gtest_filter="Money/*"'
	@scripts/with-test-postgres --durable bash -c 'cd $(BUILD) && MARROWBY_SERVER_KILLS=$(RELIABILITY_SERVER_KILLS) \
		QT_QPA_PLATFORM=offscreen tests/reliability/reliability_test --gtest_filter="*ServerKilledDuringSaves*"'

# libFuzzer targets of the readers of outside files, built with clang in a
# folder of their own. make fuzz runs them all at once for FUZZ_SECONDS, each
# with FUZZ_FORK worker processes; make fuzz-corpus
# runs each over its checked-in corpus only (part of make test).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_FORK ?= 1
fuzz-build:
	@test -f $(FUZZ_BUILD)/build.ninja || CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_FORK)

fuzz-corpus: fuzz-build
	@scripts/run-fuzz-corpus $(FUZZ_BUILD)

clean:
	rm -rf $(BUILD)
