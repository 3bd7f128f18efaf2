# The two commands of the README: `make run` and `make test`. Both install what is missing first.
# `make check` is the quick loop while editing.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
WEB_DIR ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build run check test test-asan fuzz bench bench-web web serve-web walkthroughs walkthrough-steps clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/escape-room $(ARGS)

# The pages the hint button and the privacy link open, in $(BUILD_DIR)/walkthroughs/: each
# level's walkthrough scenario played into a video, a page of its steps with a still of each,
# and the privacy page. The browser build's site takes a copy of them.
walkthroughs: build
	@cmake --build $(BUILD_DIR) --target walkthroughs

# Each level's table of walkthrough steps, as playing its walkthrough gives it, copied into
# levels/levelN/walkthrough_steps.json, where the game reads it: after a change to a
# walkthrough scenario or to what it plays (a page test says when the tables are behind).
walkthrough-steps: walkthroughs
	@for table in $(BUILD_DIR)/walkthrough_steps/level*/walkthrough_steps.json; do \
	  level=$$(basename $$(dirname $$table)); cp $$table levels/$$level/walkthrough_steps.json; \
	  echo "levels/$$level/walkthrough_steps.json"; done

# The suite plays every scenario natively and through the node runner of the browser build.
# The browser suite (tests/web) also opens the built site in headless Chromium, and the
# walkthrough pages are checked where they were written and in the site.
test: build walkthroughs web node_modules/.package-lock.json
	@cmake -S . -B $(BUILD_DIR) -DESCAPE_WEB_RUNNER=$(CURDIR)/$(WEB_DIR)/escape-room.js \
	  -DESCAPE_WEB_SITE=$(CURDIR)/$(WEB_DIR)/site -DESCAPE_TEST_PAGES=ON >/dev/null
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The quick loop while editing: the native tree's game and unit tests only, then the unit
# tests and every scenario through the native runner (CTest's labels unit and scenario).
# The browser build, the window, the video and the pages are `make test`'s.
check: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target escape-room compiled-content escape-tests
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L '^(unit|scenario)$$'

test-asan: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DESCAPE_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets (fuzz/, clang's libFuzzer), each run for FUZZ_SECONDS from its corpus.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= -DESCAPE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz-targets
	./scripts/run-fuzzers.sh $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS) $(JOBS)

# The browser build (Debian's Emscripten): $(WEB_DIR)/site, the game for a phone's browser,
# and $(WEB_DIR)/escape-room.js, the scenario runner for node. Emscripten's JavaScript tools
# find Debian's node packages (acorn) through NODE_PATH. The site's walkthrough pages are
# the native build's (the browser build's runner draws no pictures), made once and copied.
web: export NODE_PATH = /usr/share/nodejs
web: deps walkthroughs
	@emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DESCAPE_WALKTHROUGH_PAGES=$(CURDIR)/$(BUILD_DIR)/walkthroughs >/dev/null
	@cmake --build $(WEB_DIR) -j $(JOBS)

# The browser suite's and benchmark's node modules: playwright-core, as package-lock.json pins it.
node_modules/.package-lock.json: package.json package-lock.json | deps
	npm ci --no-audit --no-fund

# The busiest screen's frame time in headless Chromium, with and without 4x CPU throttling;
# the wake-ups and main-thread time of still screens and the pictures shown while dragging;
# then a phone's first and second visit over 4G and slow 3G (bytes moved, first frame) and
# the renderer's memory after a minute of play in rooms 1 and 3.
bench-web: web node_modules/.package-lock.json
	node bench/web/frame-time.js $(WEB_DIR)/site
	node bench/web/still-screens.js $(WEB_DIR)/site
	node bench/web/first-visit.js $(WEB_DIR)/site

# The site on the loopback address, each file sent as its brotli or gzip copy when the
# browser takes it (web/serve_site.js).
serve-web: web
	@node web/serve_site.js $(WEB_DIR)/site --port $(WEB_PORT) --host 127.0.0.1

bench: build
	./$(BUILD_DIR)/escape-bench

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WEB_DIR)
