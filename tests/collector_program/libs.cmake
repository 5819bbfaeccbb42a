# The collector's program object and its service mode: the start-up in a temporary program folder,
# and the real m52904 process stopped by SIGTERM during a run on an embedded datalog.
set(QOR_TEST_LIBS qor_collector)
