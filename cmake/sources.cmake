# The source lists, named file by file. The platform files and the window
# are chosen here for the system being built for.

set(WEXEL_CORE_SOURCES
  src/control/account_password.cpp
  src/control/command_line_mode.cpp
  src/control/cycle_call.cpp
  src/control/cycle_questions.cpp
  src/control/desktop_contrast_start.cpp
  src/control/desktop_outcome.cpp
  src/control/main_loop.cpp
  src/control/own_files_move.cpp
  src/control/settings_takeover.cpp
  src/control/startup.cpp
  src/core/profile.cpp
  src/core/line_io.cpp
  src/core/server_scheme.cpp
  src/cycle/cycle.cpp
  src/cycle/cycle_run.cpp
  src/cycle/editor_run.cpp
  src/cycle/kept_edits.cpp
  src/cycle/lost_update.cpp
  src/cycle/outcome.cpp
  src/cycle/page_end.cpp
  src/cycle/page_preview.cpp
  src/cycle/page_versions.cpp
  src/cycle/version_restore.cpp
  src/cycle/whole_page_cycle.cpp
  src/cycle/work_files.cpp
  src/core/server_page_name.cpp
  src/dialogs/certificate_trust.cpp
  src/dialogs/color_switch.cpp
  src/dialogs/editor_chooser.cpp
  src/dialogs/form_keys.cpp
  src/dialogs/input_editor.cpp
  src/dialogs/input_editor_box.cpp
  src/dialogs/profile_deletion.cpp
  src/transfer/remote_facts.cpp
  src/transfer/server_field.cpp
  src/dialogs/preview_switch.cpp
  src/dialogs/profile_view.cpp
  src/dialogs/question_box.cpp
  src/dialogs/done_editing_question.cpp
  src/dialogs/other_change_question.cpp
  src/dialogs/settings_copy_memory.cpp
  src/dialogs/settings_export.cpp
  src/dialogs/settings_takeover_question.cpp
  src/trust/certificate.cpp
  src/trust/certificate_texts.cpp
  src/trust/known_servers.cpp
  src/trust/sha256.cpp
  src/trust/host_key.cpp
  src/trust/host_key_texts.cpp
  src/trust/md5.cpp
  src/transfer/sftp_protocol.cpp
  src/transfer/sftp_session.cpp
  src/transfer/transfer.cpp
  src/transfer/transfer_watch.cpp
  src/help/codes_document.cpp
  src/help/help_menu.cpp
  src/help/help_pages.cpp
  src/help/help_texts.cpp
  src/help/links.cpp
  src/help/technical_help.cpp
  src/page/edited_text.cpp
  src/page/field_extraction.cpp
  src/page/html_tags.cpp
  src/page/markers.cpp
  src/page/page_lines.cpp
  src/page/preview_copy.cpp
  src/page/rebuild.cpp
  src/page/same_field.cpp
  src/page/field_change.cpp
  src/page/tags.cpp
  src/page/web_address.cpp
  src/platform/cp437.cpp
  src/platform/desktop_contrast.cpp
  src/platform/file_compare.cpp
  src/platform/files.cpp
  src/platform/folders.cpp
  src/platform/page_server.cpp
  src/page/text_encoding.cpp
  src/platform/editor_command.cpp
  src/screen/color_schemes.cpp
  src/screen/console_output.cpp
  src/screen/form.cpp
  src/screen/key_names.cpp
  src/screen/key_translation.cpp
  src/screen/key_wait.cpp
  src/screen/message_area.cpp
  src/screen/screen_ops.cpp
  src/screen/text_screen.cpp
  src/screen/window_zoom.cpp
  src/settings/contrast_choice.cpp
  src/settings/editor_list.cpp
  src/settings/page_previews.cpp
  src/settings/password_codec.cpp
  src/settings/profile_changes.cpp
  src/settings/public_address.cpp
  src/settings/profile_store.cpp
  src/settings/record_removal.cpp
  src/settings/scheme_number.cpp
  src/settings/settings_file.cpp
  src/settings/settings_keeper.cpp
)

# The one file that knows libcurl; the window's file (SDL, or Win32) is
# chosen below. Each is a target of its own that alone sees the library.
set(WEXEL_FTP_SOURCES src/transfer/ftp_session.cpp src/transfer/tcp_connection.cpp)
# The one file that knows libssh2; the Windows build has it only where a
# cross-built libssh2 is given, else a stand-in that opens no SSH connection.
if(WIN32 AND NOT WEXEL_LIBSSH2_DIR)
  set(WEXEL_SSH_SOURCES src/transfer/ssh_connection_missing.cpp)
else()
  set(WEXEL_SSH_SOURCES src/transfer/ssh_connection.cpp)
endif()

# Unit tests that hold on both systems.
set(WEXEL_TEST_SOURCES
  src/control/command_line_mode_test.cpp
  src/control/cycle_questions_test.cpp
  src/dialogs/done_editing_question_test.cpp
  src/control/desktop_outcome_test.cpp
  src/control/own_files_move_test.cpp
  src/core/line_io_test.cpp
  src/core/messages_test.cpp
  src/cycle/editor_run_test.cpp
  src/cycle/lost_update_test.cpp
  src/cycle/field_cycle_test.cpp
  src/cycle/kept_edits_test.cpp
  src/cycle/page_end_test.cpp
  src/cycle/page_versions_test.cpp
  src/cycle/work_files_test.cpp
  src/core/server_page_name_test.cpp
  src/dialogs/certificate_trust_test.cpp
  src/dialogs/color_switch_test.cpp
  src/dialogs/editor_chooser_test.cpp
  src/dialogs/form_keys_test.cpp
  src/dialogs/input_editor_test.cpp
  src/dialogs/profile_deletion_test.cpp
  src/transfer/remote_facts_test.cpp
  src/transfer/server_field_test.cpp
  src/dialogs/profile_view_test.cpp
  src/help/help_menu_test.cpp
  src/help/help_pages_test.cpp
  src/help/technical_help_test.cpp
  src/page/edited_text_test.cpp
  src/page/field_extraction_test.cpp
  src/page/preview_copy_test.cpp
  src/page/rebuild_test.cpp
  src/page/field_change_test.cpp
  src/page/tags_test.cpp
  src/dialogs/settings_copy_memory_test.cpp
  src/page/web_address_test.cpp
  src/dialogs/settings_export_test.cpp
  src/trust/certificate_test.cpp
  src/trust/certificate_texts_test.cpp
  src/trust/known_servers_test.cpp
  src/trust/sha256_test.cpp
  src/trust/host_key_test.cpp
  src/transfer/sftp_protocol_test.cpp
  src/transfer/transfer_watch_test.cpp
  src/page/text_encoding_test.cpp
  src/platform/cp437_test.cpp
  src/platform/desktop_contrast_test.cpp
  src/platform/editor_command_test.cpp
  src/platform/file_compare_test.cpp
  src/platform/files_test.cpp
  src/platform/instance_lock_test.cpp
  src/screen/color_schemes_test.cpp
  src/screen/form_test.cpp
  src/screen/key_translation_test.cpp
  src/screen/message_area_test.cpp
  src/screen/text_screen_test.cpp
  src/screen/window_zoom_test.cpp
  src/settings/editor_list_test.cpp
  src/settings/page_previews_test.cpp
  src/settings/password_codec_test.cpp
  src/settings/profile_changes_test.cpp
  src/settings/public_address_test.cpp
  src/settings/profile_store_test.cpp
  src/settings/record_removal_test.cpp
  src/settings/settings_file_test.cpp
  src/settings/settings_keeper_test.cpp
)

if(WIN32)
  list(APPEND WEXEL_CORE_SOURCES
    src/platform/default_editor_win32.cpp
    src/platform/desktop_contrast_win32.cpp
    src/platform/editor_command_win32.cpp
    src/platform/files_win32.cpp
    src/platform/folders_win32.cpp
    src/platform/front_request_win32.cpp
    src/platform/instance_lock_win32.cpp
    src/platform/local_time_win32.cpp
    src/platform/file_trust_win32.cpp
    src/platform/process_hardening_win32.cpp
    src/platform/process_win32.cpp
    src/platform/settings_copy_place_win32.cpp
    src/platform/loopback_socket_win32.cpp
    src/platform/process_win32.cpp
    src/platform/random_bytes_win32.cpp
    src/screen/window_in_program_win32.cpp
  )
  set(WEXEL_WINDOW_SOURCES src/screen/win32_window.cpp)
  set(WEXEL_MAIN_SOURCE src/control/main_win32.cpp)
  set(WEXEL_CONSOLE_MAIN_SOURCE src/control/main_console_win32.cpp)
  list(APPEND WEXEL_TEST_SOURCES src/platform/process_win32_test.cpp
    src/platform/settings_copy_place_win32_test.cpp)
else()
  list(APPEND WEXEL_CORE_SOURCES
    src/platform/default_editor_posix.cpp
    src/platform/desktop_contrast_posix.cpp
    src/platform/editor_command_posix.cpp
    src/platform/files_posix.cpp
    src/platform/folders_posix.cpp
    src/platform/front_request_posix.cpp
    src/platform/instance_lock_posix.cpp
    src/platform/local_time_posix.cpp
    src/platform/file_trust_posix.cpp
    src/platform/process_hardening_posix.cpp
    src/platform/process_posix.cpp
    src/platform/program_output_posix.cpp
    src/platform/settings_copy_place_posix.cpp
    src/platform/loopback_socket_posix.cpp
    src/platform/process_posix.cpp
    src/platform/program_output_posix.cpp
    src/platform/random_bytes_posix.cpp
    src/platform/window_module_posix.cpp
  )
  set(WEXEL_MAIN_SOURCE src/control/main.cpp)
  # Tests of POSIX facts (file modes, fork and signals, /proc) and of the
  # FTP client against the Python test server, which they start themselves.
  list(APPEND WEXEL_TEST_SOURCES
    src/control/desktop_contrast_start_test.cpp
    src/control/main_loop_test.cpp
    src/control/settings_takeover_test.cpp
    src/control/settings_under_kill_test.cpp
    src/control/startup_test.cpp
    src/control/version_restore_test.cpp
    src/platform/folders_test.cpp
    src/platform/front_request_test.cpp
    src/platform/page_server_test.cpp
    src/platform/process_test.cpp
    src/platform/program_output_test.cpp
    src/cycle/fetch_test.cpp
    src/transfer/ftp_session_test.cpp
    src/cycle/whole_page_memory_test.cpp
    src/cycle/whole_page_cycle_test.cpp
  )
endif()

# The window and SDL, in a module of their own on Linux (wexel_window.so):
# loaded only when a window opens, so the command line never maps SDL.
set(WEXEL_WINDOW_MODULE_SOURCES
  src/screen/desktop_scale_x11.cpp
  src/screen/sdl_window.cpp
  src/screen/window_module_entry.cpp
)
