# The two passes of scripts/test under one make, so that they share its job
# slots (make -j N): each tree builds, then runs its tests while the other
# may still build or test. The static checks read the sources and the plain
# tree's compile commands and generated files only, so they start once those
# are made, while the plain tree builds. scripts/test sets:
#   PLAIN, SANITIZED  the build trees (Unix Makefiles; paths without spaces)
#   PLAIN_GENERATED   the plain tree's targets that generate sources (Qt's moc)
#   CTEST_JOBS        ctest -j of each run of ctest
# A failed build stops everything. Each run of ctest writes its output to
# PREFIX-ctest.log, its exit status to PREFIX-status, and its start and end
# (seconds since the epoch) to PREFIX-times, where PREFIX is
# $(PLAIN)/suite-static, $(PLAIN)/suite or $(SANITIZED)/suite.
.PHONY: all plain-generated plain sanitized plain-static plain-tests sanitized-tests

all: plain-static plain-tests sanitized-tests

define run_ctest
	@date +%s >$(1)-times; \
	ctest --test-dir $(2) --output-on-failure -j $(CTEST_JOBS) $(3) >$(1)-ctest.log 2>&1; \
	echo $$? >$(1)-status; date +%s >>$(1)-times
endef

plain-generated:
	+$(MAKE) -C $(PLAIN) --no-print-directory $(PLAIN_GENERATED)

# After the generated sources, so that two makes never make them at once.
plain: plain-generated
	+$(MAKE) -C $(PLAIN) --no-print-directory

sanitized:
	+$(MAKE) -C $(SANITIZED) --no-print-directory

plain-static: plain-generated
	$(call run_ctest,$(PLAIN)/suite-static,$(PLAIN),-L static)

plain-tests: plain
	$(call run_ctest,$(PLAIN)/suite,$(PLAIN),-LE static)

# The package and the static checks look at the plain build or the sources
# only (label no_sanitize).
sanitized-tests: sanitized
	$(call run_ctest,$(SANITIZED)/suite,$(SANITIZED),-LE no_sanitize)
