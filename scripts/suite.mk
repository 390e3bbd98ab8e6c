# The two passes of scripts/test under one make, so that they share its job
# slots (make -j N): each tree builds, then runs its tests while the other
# may still build or test. scripts/test sets:
#   PLAIN, SANITIZED  the build trees (Unix Makefiles; paths without spaces)
#   CTEST_JOBS        ctest -j of each pass
# A failed build stops both; a pass's tests write their output to
# TREE/suite-ctest.log and ctest's exit status to TREE/suite-status, and
# their start and end (seconds since the epoch) to TREE/suite-times.
.PHONY: all plain sanitized plain-tests sanitized-tests

all: plain-tests sanitized-tests

plain:
	+$(MAKE) -C $(PLAIN) --no-print-directory

sanitized:
	+$(MAKE) -C $(SANITIZED) --no-print-directory

plain-tests: plain
	@date +%s >$(PLAIN)/suite-times; \
	ctest --test-dir $(PLAIN) --output-on-failure -j $(CTEST_JOBS) >$(PLAIN)/suite-ctest.log 2>&1; \
	echo $$? >$(PLAIN)/suite-status; date +%s >>$(PLAIN)/suite-times

# The package and the static checks look at the plain build or the sources
# only (label no_sanitize).
sanitized-tests: sanitized
	@date +%s >$(SANITIZED)/suite-times; \
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(CTEST_JOBS) -LE no_sanitize \
	  >$(SANITIZED)/suite-ctest.log 2>&1; \
	echo $$? >$(SANITIZED)/suite-status; date +%s >>$(SANITIZED)/suite-times
