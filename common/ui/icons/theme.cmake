# The icon manager's drawings as a Qt icon theme ("qor-zintra"), so that windows which ask the
# icon theme for a picture (by their button key, or by the usual freedesktop name) get the same
# pictures as the main windows of both programs. Every drawing is in the theme under its key; the names below are
# the freedesktop names the dialogs ask for, each pointing at a drawing.
set(qor_icon_theme_aliases
  "dialog-ok-apply=check" "document-save=save" "help-contents=help" "window-close=close"
  "network-connect=connect" "media-playback-start=add" "media-playback-stop=stop" "view-refresh=refresh"
  "document-open=order" "dialog-ok=ok" "dialog-cancel=cancel" "folder-open=folder" "configure=settings"
  "edit-find=search" "system-run=launch" "edit-select-all=addall" "edit-clear=clear" "go-up=upload")

set(qor_icon_theme_dir ${CMAKE_CURRENT_BINARY_DIR}/icontheme/qor-zintra)
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.theme ${qor_icon_theme_dir}/index.theme COPYONLY)
set(qor_icon_theme_files ${qor_icon_theme_dir}/index.theme)
file(GLOB qor_icon_drawings CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/svg/*.svg)
foreach(drawing ${qor_icon_drawings})
  get_filename_component(key ${drawing} NAME_WE)
  configure_file(${drawing} ${qor_icon_theme_dir}/scalable/${key}.svg COPYONLY)
  list(APPEND qor_icon_theme_files ${qor_icon_theme_dir}/scalable/${key}.svg)
endforeach()
foreach(alias ${qor_icon_theme_aliases})
  string(REPLACE "=" ";" pair ${alias})
  list(GET pair 0 name)
  list(GET pair 1 key)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/svg/${key}.svg ${qor_icon_theme_dir}/scalable/${name}.svg COPYONLY)
  list(APPEND qor_icon_theme_files ${qor_icon_theme_dir}/scalable/${name}.svg)
endforeach()
qt_add_resources(qor_common_ui "qor_icon_theme" PREFIX "/icontheme" BASE ${CMAKE_CURRENT_BINARY_DIR}/icontheme
                 FILES ${qor_icon_theme_files})
