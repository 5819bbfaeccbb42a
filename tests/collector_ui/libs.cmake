# The collector's windows offscreen, found by their object names: the tray window's run states and
# its tray icon rules, the live data viewer following a run on an embedded datalog, the historical
# import dialog, the single-instance rule, the autostart entry, the proxy dialog's restart message,
# and the service view and control windows over an in-memory service manager.
set(QOR_TEST_LIBS qor_collector_ui)
