# AUTOMOC hands moc every include folder of a target, the compiler's own
# too, and moc reads each header a file includes only to learn its macros,
# its QObject classes and Qt's Q_MOC_INCLUDEs: the standard library's
# headers hold none of them, yet reading them takes about half of moc's time.
# A wrapper drops those folders; moc's output stays the same.
get_target_property(MN_QT_MOC Qt6::moc LOCATION)
# Qt's own folders stay even where the compiler searches them anyway: moc
# learns Qt's QObject classes there.
get_target_property(MN_QT_INCLUDES Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
set(MN_MOC_DROPPED "")
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(dir IN_LIST MN_QT_INCLUDES)
    continue()
  endif()
  if(MN_MOC_DROPPED)
    string(APPEND MN_MOC_DROPPED "|")
  endif()
  string(APPEND MN_MOC_DROPPED "-I\"${dir}\"")
endforeach()
set(MN_MOC_WRAPPER ${PROJECT_BINARY_DIR}/mnmoc.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mnmoc.sh.in ${MN_MOC_WRAPPER} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

# mn_use_project_moc(dir): every target of dir and its subfolders with AUTOMOC.
function(mn_use_project_moc dir)
  if(NOT MN_MOC_DROPPED)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${MN_MOC_WRAPPER})
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    mn_use_project_moc(${subdir})
  endforeach()
endfunction()
