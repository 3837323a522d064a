# helix7: make play | make test | make deps | make build | make windows | make web | make web-serve | make content
#         make fuzz | make bench | make install PREFIX=DIR | make deb | make deb-test
SHELL := /bin/bash
BUILD ?= build
TEST_BUILD ?= build-test
CONTENT_BUILD ?= build-content
FUZZ_BUILD ?= build-fuzz
WIN_BUILD ?= build-win
DEB_BUILD ?= build-deb
PREFIX ?= /usr/local
WEB_BUILD ?= build-web
WEB_PORT ?= 8007
FUZZ_SECONDS ?= 60
# Every target runs under these: inputs up to 1 MiB, memory limits that a
# reader bounded by a multiple of its input stays well inside, and a minute
# for one input (inputs take milliseconds; one that takes longer is a finding).
FUZZ_LIMITS := -rss_limit_mb=2048 -malloc_limit_mb=1536 -max_len=1048576 -timeout=60
FUZZ_TARGETS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))
FUZZ_SCRIPTS := $(patsubst fuzz/%_fuzz.mjs,%,$(wildcard fuzz/*_fuzz.mjs))
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Everything the project builds, tests and makes content with, from Debian.
# llvm (its symbolizer) and libc6-dbg let the leak check name the C library's
# frames, which is what its suppressions match (tests/support/sanitizer_defaults.cpp).
# Slurm, munge and GNU parallel run the render-farm recipes' tests.
# libseccomp filters the system calls of h7 world import's child; zlib makes
# the tests' pictures of gigabytes.
# MinGW-w64 and GoogleTest's sources build the Windows program and its tests,
# which run under wine. emscripten builds the player for the browser and
# chromium runs its tests, which Node.js drives (tests/web/cdp.mjs, no npm packages).
DEB_PACKAGES := build-essential cmake ninja-build pkg-config \
	libsdl2-dev libmpg123-dev libjpeg62-turbo-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0 \
	libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
	xvfb xauth xdotool x11-utils x11-xserver-utils xfonts-base ffmpeg lame libjpeg-turbo-progs libassimp-dev libseccomp-dev libstb-dev zlib1g-dev libfreetype-dev fonts-dejavu-core \
	llvm libc6-dbg slurm-wlm munge parallel \
	g++-mingw-w64-x86-64-posix googletest wine wine64 \
	lintian debootstrap emscripten chromium nodejs python3

.PHONY: deps build play test test-build windows web web-test-build web-serve content fuzz bench clean install deb deb-test

# munge's set-up makes its key as the munge user, which needs the root folder
# searchable by everyone, as it is on any installed system; a system unpacked
# into a folder that mktemp made (mode 0700) is not, and the install fails.
deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "make deps: installing" $$missing; \
		[ "$$(stat -c %A / | cut -c10)" = x ] || $(SUDO) chmod go+rx /; \
		$(SUDO) apt-get update -qq && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi

# The plain build is what `make play` and the benchmarks run; the tests run in
# the sanitizer build below, so the plain one does not build them.
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DHELIX7_WERROR=$(WERROR) -DHELIX7_TESTS=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the presentation is rendered offline into a video instead.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD)/helix7; else \
		echo "make play: no display; rendering the presentation to helix7.mp4 (30 fps)"; \
		./$(BUILD)/h7 capture --fps 30 --video helix7.mp4 && \
		echo "make play: the presentation is in $(CURDIR)/helix7.mp4"; fi

$(TEST_BUILD)/build.ninja:
	cmake -S . -B $(TEST_BUILD) -G Ninja -DHELIX7_WERROR=$(WERROR) -DHELIX7_SANITIZE=ON -DHELIX7_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
		-DHELIX7_WINDOWS_BUILD=$(CURDIR)/$(WIN_BUILD)

test-build: deps $(TEST_BUILD)/build.ninja
	cmake --build $(TEST_BUILD) -j $(JOBS)

# The tests run in the sanitizer build; the plain build is made too, since it
# is what `make play` runs, and the Windows build, whose tests run under wine.
test: build test-build windows web-test-build
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)

# helix7.exe for 64-bit Windows (MinGW-w64, the win32 backend; it needs no DLL
# beyond Windows' own) and its tests, and helix7-win64.zip: the program and data/.
$(WIN_BUILD)/build.ninja:
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=Release -DHELIX7_WERROR=$(WERROR) -DHELIX7_BENCH=OFF

windows: deps $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD) -j $(JOBS)
	rm -rf $(WIN_BUILD)/package helix7-win64.zip
	mkdir -p $(WIN_BUILD)/package/helix7
	cp $(WIN_BUILD)/helix7.exe $(WIN_BUILD)/package/helix7/
	cp -r data $(WIN_BUILD)/package/helix7/
	cd $(WIN_BUILD)/package && cmake -E tar cf $(CURDIR)/helix7-win64.zip --format=zip helix7
	@echo "make windows: $(CURDIR)/helix7-win64.zip"

# The programs, the sample presentation, the documents, manual pages and bash
# completion under PREFIX (bin/, share/), as the Debian package installs them.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# build-deb/helix7_VERSION_ARCH.deb, made by CPack for /usr, its dependencies
# from dpkg-shlibdeps, and checked by lintian (errors fail the target).
$(DEB_BUILD)/build.ninja:
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DHELIX7_WERROR=$(WERROR) -DHELIX7_TESTS=OFF -DHELIX7_BENCH=OFF

deb: deps $(DEB_BUILD)/build.ninja
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	lintian --fail-on error $(DEB_BUILD)/helix7_*.deb
	@echo "make deb:" $(DEB_BUILD)/helix7_*.deb

# Installs the .deb into a new minimal Debian 12 (debootstrap, chroot; root and
# the network for a few minutes of downloads the first time) and plays it there.
deb-test: deb
	tests/install/deb_install_test.sh $$(ls $(DEB_BUILD)/helix7_*.deb)

# The player in a web page (emscripten, the web backend): $(WEB_BUILD)/ holds
# index.html, mp3_pieces.js, file_list.js, service_worker.js, helix7.js and helix7.wasm
# beside the sample presentation (data/, linked), files.txt, the list of its files
# the page fetches, and hashes.txt, the SHA-256 of the page's files and of those,
# by which the service worker keeps them for visits without the network;
# helix7_capture.js, the page's capture mode (index.html?capture=T1,T2,...);
# backend_probe.js, the backend on its own for tests/web/backend_test.mjs.
# emcc at -O2 needs Debian's node modules.
$(WEB_BUILD)/build.ninja:
	NODE_PATH=/usr/share/nodejs cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
		-DCMAKE_BUILD_TYPE=Release -DHELIX7_WERROR=$(WERROR) -DHELIX7_TESTS=OFF -DHELIX7_BENCH=OFF \
		$$(command -v ccache >/dev/null && echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

web: deps $(WEB_BUILD)/build.ninja
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target helix7 helix7_capture backend_probe
	ln -sfn $(CURDIR)/data $(WEB_BUILD)/data
	find -L data -type f | sort > $(WEB_BUILD)/files.txt
	cd $(WEB_BUILD) && { printf '%s\n' index.html mp3_pieces.js file_list.js helix7.js helix7.wasm files.txt; cat files.txt; } | \
		xargs -d '\n' sha256sum > hashes.txt
	@echo "make web: $(CURDIR)/$(WEB_BUILD)/index.html (make web-serve serves it)"

# The browser tests in `make test` need the web build; without emcc they skip.
web-test-build:
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory web; else \
		echo "make test: no emcc: the browser tests skip"; fi

web-serve: web
	@echo "make web-serve: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# Regenerates the sample presentation in data/ (committed, so `make play` does not need this).
content: deps
	cmake -S . -B $(CONTENT_BUILD) -G Ninja -DHELIX7_CONTENT=ON -DHELIX7_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
	cmake --build $(CONTENT_BUILD) -j $(JOBS) --target content

# Benchmarks run in the plain build (no sanitizers) and print their figures.
bench: build
	@for program in $$(find $(BUILD)/bench -maxdepth 1 -type f -executable | sort); do \
		echo "== $$program"; $$program || exit 1; \
	done

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DHELIX7_FUZZ=ON -DHELIX7_TESTS=OFF -DHELIX7_BENCH=OFF

# Runs every fuzz/NAME_fuzz.cpp target for FUZZ_SECONDS each, on the corpus in
# fuzz-corpus/NAME (seeded by NAME_seeds when there is one); a finding is
# written to fuzz-corpus/NAME-crash-* (or -timeout-*, -oom-*) and stops the run.
# Then every fuzz/NAME_fuzz.mjs, the page's readers under Node.js, alike.
fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for name in $(FUZZ_TARGETS); do \
		corpus=fuzz-corpus/$$name; mkdir -p $$corpus; \
		if [ -x $(FUZZ_BUILD)/fuzz/$${name}_seeds ]; then $(FUZZ_BUILD)/fuzz/$${name}_seeds $$corpus || exit 1; fi; \
		dict=; if [ -f fuzz/$$name.dict ]; then dict=-dict=fuzz/$$name.dict; fi; \
		echo "make fuzz: $$name for $(FUZZ_SECONDS) s"; \
		$(FUZZ_BUILD)/fuzz/$${name}_fuzz $$dict $(FUZZ_LIMITS) -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=$(CURDIR)/fuzz-corpus/$$name- $$corpus || exit 1; \
	done
	@for name in $(FUZZ_SCRIPTS); do \
		echo "make fuzz: $$name for $(FUZZ_SECONDS) s (Node.js)"; \
		node fuzz/$${name}_fuzz.mjs $(FUZZ_SECONDS) fuzz-corpus/$$name $(CURDIR)/fuzz-corpus/$$name || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(CONTENT_BUILD) $(WIN_BUILD) $(DEB_BUILD) $(WEB_BUILD) helix7-win64.zip
