# The two commands of the README, plus the benchmarks.
BUILD   ?= build
JOBS    ?= $(shell nproc)
# OPT gives the program's optimisation and debug flags in place of -O2 -g1:
# CI's run (.ci/run) takes OPT="-O1 -g0", a third less of the build's time,
# as nothing there reads the debug information. Read when a build folder is
# first configured.
OPT ?=
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(OPT),"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(OPT) -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(OPT) -DNDEBUG")

.PHONY: deps configure build test test-sqlite test-postgres test-server-kill run bench clean fuzz fuzz-build fuzz-corpus reliability reliability-billing screens install package install-check

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite on SQLite files and, side by side, on a PostgreSQL server of
# its own.
# Two cases a core: a third of a case's time goes in waiting (on a test
# server, a child process, a dialog's pause), which the other case fills.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
test: build fuzz-build
	@scripts/check-folder-layers
	@scripts/run-tests $(BUILD) $(TEST_JOBS); rc=$$?; scripts/run-fuzz-corpus $(FUZZ_BUILD) && exit $$rc

# One engine only: make test-sqlite, make test-postgres.
test-sqlite: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
		ctest --output-on-failure -j $(TEST_JOBS) --timeout 300

test-postgres: build
	@scripts/with-test-postgres bash -c 'cd $(BUILD) && QT_QPA_PLATFORM=offscreen \
		QTWEBENGINE_DISABLE_SANDBOX=1 ctest --output-on-failure -j $(TEST_JOBS) --timeout 300'

# The server killed twice during saves, on a durable server of its own (part
# of make test; a hundred times in make reliability).
test-server-kill: build
	@scripts/with-test-postgres --durable bash -c 'cd $(BUILD) && MARROWBY_SERVER_KILLS=2 \
		QT_QPA_PLATFORM=offscreen tests/reliability/reliability_test --gtest_filter="*ServerKilledDuringSaves*"'

# One installation folder, $(PREFIX)/lib/marrowby, and Marrowby's desktop
# entry and icon (DESTDIR stages it, as packagers expect); a Debian package of
# it for /usr in $(BUILD).
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cmake --build $(BUILD) --target package

# The install into a temporary prefix and the package's listing (part of make test).
install-check: build
	@scripts/install-check $(BUILD)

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

# Each benchmark program at today's size of data and at twice the goods and
# orders (MARROWBY_BENCH_SCALE=2, results in NAME-x2.json), then one table of
# every measure beside its reference at both sizes. BENCHES picks programs
# (make bench BENCHES="bench_cashbook bench_payments"); those of
# BENCH_ONE_SIZE do work that does not grow with the data and run once.
BENCHES ?= $(patsubst bench/%.cpp,%,$(wildcard bench/bench_*.cpp))
BENCH_ONE_SIZE ?= bench_startup bench_order_booking bench_grid bench_side_start
# Programs of measures of a few milliseconds, the history picker's, the order
# save's and the daily board's (whose times on the server wander as much): each
# measure runs nine times, its runs shuffled in among its reference's, and
# the fastest stands. On this machine one statement keeps one speed for
# seconds, then another up to twice as fast (one process 1.8 ms a run
# throughout, the next, started a second later, 4.0), so the median of five
# still fell in a fast spell for one side and not the other; nine short runs
# give each side more spells to be timed in, and the fastest is the code's
# own cost.
BENCH_REPEATED ?= bench_db bench_goods bench_customers bench_rental_lists bench_consumables bench_counsel \
	bench_goods_trade bench_instalments bench_repairs bench_statistics bench_history bench_order_save bench_occupancy
BENCH_REPEAT_FLAGS ?= --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
	--benchmark_min_time=0.1 --benchmark_display_aggregates_only=true
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@scripts/demo-folder $(BUILD) > /dev/null
	@mkdir -p $(BUILD)/bench/results
	@for n in $(BENCHES); do b=$(BUILD)/bench/$$n; [ -x "$$b" ] || continue; \
		flags=""; case " $(BENCH_REPEATED) " in *" $$n "*) flags="$(BENCH_REPEAT_FLAGS)";; esac; \
		echo "== $$n"; "$$b" $$flags --benchmark_out=$(BUILD)/bench/results/$$n.json --benchmark_out_format=json; \
		case " $(BENCH_ONE_SIZE) " in *" $$n "*) continue;; esac; \
		echo "== $$n, twice the goods and orders"; MARROWBY_BENCH_SCALE=2 "$$b" $$flags \
			--benchmark_out=$(BUILD)/bench/results/$$n-x2.json --benchmark_out_format=json; done
	@$(BUILD)/bench/bench_summary $(BUILD)/bench/results

# The programs of BENCH_PG on their files and then on a PostgreSQL server of
# their own, at both sizes: the server's folder is kept in $(BUILD)/bench/pg between runs, each
# benchmark database loaded onto it from its file on first use; then the
# table of the files (as make bench left it) and the server's beside it, with
# the statements a measure sends and its time over a link of 5 ms.
BENCH_PG ?= bench_goods bench_customers bench_order_save bench_rental_lists bench_availability bench_occupancy bench_history \
	bench_money bench_cashbook bench_statistics
.PHONY: bench-postgres
bench-postgres: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(BENCH_PG) bench_gen bench_pg_load bench_summary
	@mkdir -p $(BUILD)/bench/results $(BUILD)/bench/results-pg
	@for n in $(BENCH_PG); do b=$(BUILD)/bench/$$n; \
		flags=""; case " $(BENCH_REPEATED) " in *" $$n "*) flags="$(BENCH_REPEAT_FLAGS)";; esac; \
		echo "== $$n"; "$$b" $$flags --benchmark_out=$(BUILD)/bench/results/$$n.json --benchmark_out_format=json; \
		echo "== $$n, twice the goods and orders"; MARROWBY_BENCH_SCALE=2 "$$b" $$flags \
			--benchmark_out=$(BUILD)/bench/results/$$n-x2.json --benchmark_out_format=json; done
	@scripts/with-test-postgres --keep $(BUILD)/bench/pg bash -c 'export MARROWBY_BENCH_PG="$$MARROWBY_TEST_PG"; \
		for n in $(BENCH_PG); do b=$(BUILD)/bench/$$n; \
			flags=""; case " $(BENCH_REPEATED) " in *" $$n "*) flags="$(BENCH_REPEAT_FLAGS)";; esac; \
			echo "== $$n on the server"; "$$b" $$flags --benchmark_out=$(BUILD)/bench/results-pg/$$n.json \
				--benchmark_out_format=json || exit 1; \
			echo "== $$n on the server, twice the goods and orders"; MARROWBY_BENCH_SCALE=2 "$$b" $$flags \
				--benchmark_out=$(BUILD)/bench/results-pg/$$n-x2.json --benchmark_out_format=json || exit 1; done'
	@$(BUILD)/bench/bench_summary $(BUILD)/bench/results $(BUILD)/bench/results-pg

# The statistics and the cash report beside the books, month by month, on the
# ten-year benchmark database (made on first use); a tenant's own file:
# make check-books BOOKS=path/to/tenant.db
# On the server engine, the same books copied into a database of a private
# PostgreSQL server that the run starts and removes: ENGINE=postgres; into a
# new database of a server of one's own: BOOKS_SERVER="host=H port=P dbname=D user=U".
.PHONY: check-books
check-books: configure
	cmake --build $(BUILD) -j $(JOBS) --target check_books bench_gen
ifeq ($(ENGINE),postgres)
	@scripts/with-test-postgres bash -c '$(BUILD)/bench/check_books --engine postgres "$$MARROWBY_TEST_PG dbname=marrowby_books" $(BOOKS)'
else ifneq ($(BOOKS_SERVER),)
	$(BUILD)/bench/check_books --engine postgres "$(BOOKS_SERVER)" $(BOOKS)
else
	$(BUILD)/bench/check_books $(BOOKS)
endif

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
	@$(MAKE) --no-print-directory reliability-billing

# Four workstations generating the same months' bills and collecting them at
# once, long, on both engines (part of make reliability; the short run is
# part of make test).
RELIABILITY_BILLING_RENTALS ?= 400
RELIABILITY_BILLING_MONTHS ?= 24
RELIABILITY_BILLING_ENV = MARROWBY_BILLING_RENTALS=$(RELIABILITY_BILLING_RENTALS) \
	MARROWBY_BILLING_MONTHS=$(RELIABILITY_BILLING_MONTHS) QT_QPA_PLATFORM=offscreen
reliability-billing: configure
	cmake --build $(BUILD) -j $(JOBS) --target billing_test
	cd $(BUILD) && $(RELIABILITY_BILLING_ENV) src/billing/billing_test --gtest_filter='*FourWorkstationsBilling*'
	@scripts/with-test-postgres bash -c 'cd $(BUILD) && $(RELIABILITY_BILLING_ENV) MARROWBY_TEST_ENGINE=postgres \
		src/billing/billing_test --gtest_filter="*FourWorkstationsBilling*"'

# The money writes (payment, bill run, trade, tax invoice, goods sale, instalment payment, repair case,
# consumable replacement, stock booking, SMS group send, bad-customer entry) killed
# RELIABILITY_KILLS times each on both engines, side by side, then the durable server
# killed RELIABILITY_SERVER_KILLS times during saves (the short runs of the
# client kills are part of make test).
RELIABILITY_SERVER_KILLS ?= 100
.PHONY: reliability-money
reliability: reliability-money
reliability-money: configure
	cmake --build $(BUILD) -j $(JOBS) --target reliability_test money_writer
	@scripts/run-money-kills $(BUILD) $(RELIABILITY_KILLS)
	@scripts/with-test-postgres scripts/run-money-kills $(BUILD) $(RELIABILITY_KILLS)
	@scripts/with-test-postgres --durable bash -c 'cd $(BUILD) && MARROWBY_SERVER_KILLS=$(RELIABILITY_SERVER_KILLS) \
		QT_QPA_PLATFORM=offscreen tests/reliability/reliability_test --gtest_filter="*ServerKilledDuringSaves*"'

# Sale, repair case and instalment numbers taken, and one reserved SMS
# cancelled, from two and four connections at once, and a bill run, a payment and a sale on one
# customer at once, long, on both engines.
RELIABILITY_RACE_WRITES ?= 1000
RELIABILITY_RACE_ENV = MARROWBY_RACE_WRITES=$(RELIABILITY_RACE_WRITES) \
	MARROWBY_RACE_CANCELS=$(RELIABILITY_RACE_WRITES) MARROWBY_RACE_ROUNDS=$(RELIABILITY_RACE_WRITES) \
	QT_QPA_PLATFORM=offscreen
.PHONY: reliability-races
reliability: reliability-races
reliability-races: configure
	cmake --build $(BUILD) -j $(JOBS) --target reliability_test
	cd $(BUILD) && $(RELIABILITY_RACE_ENV) tests/reliability/reliability_test --gtest_filter='NumberRaces*'
	@scripts/with-test-postgres bash -c 'cd $(BUILD) && $(RELIABILITY_RACE_ENV) \
		tests/reliability/reliability_test --gtest_filter="NumberRaces*"'

# libFuzzer targets of the readers of outside input, built with clang in a
# folder of their own. make fuzz runs them all at once, each until FUZZ_RUNS
# executions or FUZZ_SECONDS, with FUZZ_FORK worker processes; make fuzz-corpus
# runs each over its checked-in corpus only (part of make test).
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 10000000
FUZZ_SECONDS ?= 7200
FUZZ_FORK ?= 1
fuzz-build:
	@test -f $(FUZZ_BUILD)/build.ninja || CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@FUZZ_RUNS=$(FUZZ_RUNS) scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_FORK)

fuzz-corpus: fuzz-build
	@scripts/run-fuzz-corpus $(FUZZ_BUILD)

clean:
	rm -rf $(BUILD)
