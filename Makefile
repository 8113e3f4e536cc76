# Front door: make, make test, make demo, make bench. Each target installs what it needs.
# The tests build in $(BUILD); the programs alone (make, make demo, make install)
# in $(PROGRAM_BUILD), without the tests, so neither build's settings touch the other's.
BUILD      ?= build
PROGRAM_BUILD ?= build-programs
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-windows
WIN_BENCH_BUILD ?= build-windows-bench
# make fuzz SECONDS=N fuzzes for N seconds; FUZZ_FLAGS adds libFuzzer flags
# (for example -fork=8).
SECONDS    ?= 600
FUZZ_FLAGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
CMAKE_GEN   = -G Ninja

# The four programs and the demo's two tools: all that make demo builds
# (tools/demo.sh runs them and ends with how to open its game in fsconfig).
DEMO_TARGETS = farspan fsconfig fsmessages fsstatus fsdemo-game fsdemo-host

.PHONY: all deps deps-build deps-test deps-windows deps-wine deps-bench configure check test test-format test-plain \
	test-asan test-fuzz fuzz demo demo-targets bench \
	install install-built clean \
	windows windows-configure test-windows windows-zip

# The programs, without the tests.
all: deps-build
	cmake -S . -B $(PROGRAM_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFARSPAN_TESTS=OFF
	cmake --build $(PROGRAM_BUILD) -j $(JOBS)

# The packages of each kind of target (scripts/deps.sh names them); deps: all of them.
deps:
	@./scripts/deps.sh build test windows wine bench
deps-build:
	@./scripts/deps.sh build
deps-test:
	@./scripts/deps.sh build test
deps-windows:
	@./scripts/deps.sh build windows
deps-wine:
	@./scripts/deps.sh wine
deps-bench:
	@./scripts/deps.sh build bench

test: deps test-format test-plain test-asan test-fuzz test-windows

# The developer's loop: the plain build and its tests, in seconds once built
# (no sanitizers, no Windows, no fuzzing; make test runs all of them).
check: test-plain

# Every C++ file stays as the project's .clang-format writes it.
test-format: deps-test
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror

# Every test build names FARSPAN_TESTS=ON, and ctest fails when it finds no
# test, so a build configured without its tests cannot pass for a tested one.
test-plain: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFARSPAN_WERROR=ON -DFARSPAN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS) -LE wine

test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFARSPAN_WERROR=ON -DFARSPAN_SANITIZE=ON \
	  -DFARSPAN_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --no-tests=error --output-on-failure -j $(JOBS)

# Three targets share the time, a third each: fuzz_farspan runs whole turns
# on game images, fuzz_journal recovers from any bytes as FARSPAN.JNL,
# fuzz_last_run undoes from any bytes as FARSPAN.LST. New inputs go to
# $(FUZZ_BUILD)/corpus, $(FUZZ_BUILD)/journal-corpus and
# $(FUZZ_BUILD)/last-run-corpus; the checked-in seeds are only read.
fuzz: deps-test
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DFARSPAN_FUZZ=ON -DFARSPAN_TESTS=OFF -DFARSPAN_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_farspan fuzz_journal fuzz_last_run
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/journal-corpus $(FUZZ_BUILD)/last-run-corpus
	$(FUZZ_BUILD)/fuzz/fuzz_farspan -max_total_time=$$(( $(SECONDS) / 3 )) -timeout=20 -rss_limit_mb=4096 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_FLAGS) \
	  $(FUZZ_BUILD)/corpus fuzz/corpus fuzz/regressions
	# Recovery's memory is a few blocks whatever the journal claims: no
	# allocation above 64 MB (the sanitizers' own quarantine aside).
	$(FUZZ_BUILD)/fuzz/fuzz_journal -max_total_time=$$(( $(SECONDS) / 3 )) -timeout=20 \
	  -rss_limit_mb=2048 -malloc_limit_mb=64 -max_len=16384 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/journal- $(FUZZ_FLAGS) \
	  $(FUZZ_BUILD)/journal-corpus fuzz/journal-corpus fuzz/journal-regressions
	# The undo's memory is the record's own whatever it claims: no
	# allocation above 64 MB.
	$(FUZZ_BUILD)/fuzz/fuzz_last_run -max_total_time=$$(( $(SECONDS) - 2 * ($(SECONDS) / 3) )) -timeout=20 \
	  -rss_limit_mb=2048 -malloc_limit_mb=64 -max_len=16384 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/last-run- $(FUZZ_FLAGS) \
	  $(FUZZ_BUILD)/last-run-corpus fuzz/last-run-corpus fuzz/last-run-regressions

# The short fuzz run of make test.
test-fuzz:
	$(MAKE) fuzz SECONDS=60

demo: deps-build
	cmake -S . -B $(PROGRAM_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFARSPAN_TESTS=OFF
	cmake --build $(PROGRAM_BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	./tools/demo.sh $(PROGRAM_BUILD)

# What make demo builds, one target a line (the demo's test plays from these alone).
demo-targets:
	@printf '%s\n' $(DEMO_TARGETS)

# The benchmark of the worst game, on its own Release build; BENCH_RUNS sets
# the number of timed runs. Not part of make test: it times things.
bench: deps-bench deps-windows deps-wine
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFARSPAN_TESTS=OFF -DFARSPAN_COUNT_TRANSFERS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target farspan fsstatus fsmessages fs_worstgame fs_floor fs_benchtrace fs_benchtime
	cmake -S . -B $(WIN_BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFARSPAN_TESTS=OFF -DFARSPAN_COUNT_TRANSFERS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
	cmake --build $(WIN_BENCH_BUILD) -j $(JOBS) --target farspan
	WIN_BENCH_BUILD=$(CURDIR)/$(WIN_BENCH_BUILD) ./bench/run.sh $(BENCH_BUILD)

# The Windows programs (farspan.exe, fsconfig.exe, fsmessages.exe), cross-built
# with mingw-w64 into $(WIN_BUILD); their tests run under Wine.
windows-configure: deps-windows
	./scripts/build-gtest-windows.sh $(CURDIR)/$(WIN_BUILD)/gtest
	cmake -S . -B $(WIN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFARSPAN_WERROR=ON -DFARSPAN_TESTS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DGTest_DIR=$(CURDIR)/$(WIN_BUILD)/gtest/lib/cmake/GTest

WIN_PROGRAMS = farspan fsconfig fsmessages fsstatus

windows: windows-configure
	cmake --build $(WIN_BUILD) -j $(JOBS) --target $(WIN_PROGRAMS)

# $(WIN_ZIP): the stripped programs, the README for Windows hosts and the
# manual pages as text (their Windows text: -rwindows=1), all with CR LF line
# ends; its name carries the version of CMakeLists.txt's project line.
VERSION := $(shell sed -n 's/^project(farspan VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
WIN_ZIP = $(WIN_BUILD)/farspan-$(VERSION)-windows.zip

windows-zip: windows
	rm -rf $(WIN_BUILD)/zip $(WIN_ZIP)
	mkdir -p $(WIN_BUILD)/zip/farspan
	for p in $(WIN_PROGRAMS); do \
	  x86_64-w64-mingw32-strip -o $(WIN_BUILD)/zip/farspan/$$p.exe $(WIN_BUILD)/$$p.exe || exit 1; \
	  groff -man -Tascii -P-cbou -rwindows=1 man/$$p.1 | sed 's/$$/\r/' > $(WIN_BUILD)/zip/farspan/$$p.txt || exit 1; \
	done
	sed 's/$$/\r/' docs/README-Windows.txt > $(WIN_BUILD)/zip/farspan/README.txt
	cd $(WIN_BUILD)/zip && cmake -E tar cf ../$(notdir $(WIN_ZIP)) --format=zip farspan
	@echo "Made $(WIN_ZIP)"

test-windows: deps-test deps-wine windows-configure
	cmake --build $(WIN_BUILD) -j $(JOBS)
	cd $(WIN_BUILD) && $(CURDIR)/scripts/wine-session.sh ctest --no-tests=error --output-on-failure -j $(JOBS)
	# The Linux side of the comparisons: the same games run by both builds.
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFARSPAN_WERROR=ON -DFARSPAN_TESTS=ON \
	  -DFARSPAN_WINDOWS_BUILD=$(CURDIR)/$(WIN_BUILD)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(CURDIR)/scripts/wine-session.sh ctest --no-tests=error --output-on-failure -j $(JOBS) -L wine

install: all
	$(MAKE) install-built BUILD=$(PROGRAM_BUILD)

# Installs what $(BUILD) holds, the programs stripped of symbols and debugging
# information (the tests install a build this way).
install-built:
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

clean:
	rm -rf $(BUILD) $(PROGRAM_BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) $(WIN_BENCH_BUILD)
