# The two commands of the README, plus the benchmarks.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build test test-sqlite test-postgres run bench clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite on SQLite files, then on a PostgreSQL server of its own.
test: build
	@scripts/run-tests $(BUILD) $(JOBS)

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

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; "$$b"; done

clean:
	rm -rf $(BUILD)
