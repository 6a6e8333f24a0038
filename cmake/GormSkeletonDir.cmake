# The skeleton directory of an install, decided in one place for the build
# (the default -S and -H paths compiled into gorm) and for the install run
# (where the skeletons go, which `cmake --install --prefix` may change).

# Sets <out> to the absolute skeleton directory for the GORM_SKELETON_DIR
# setting <setting> and the install prefix <prefix>: an absolute setting as
# it is, a relative one under the prefix; without a setting /gorm for the
# default prefix and <prefix>/share/gorm for any other, so that an install
# into a prefix of one's own needs no other directory.
function(gorm_skeleton_directory setting prefix out)
  if(IS_ABSOLUTE "${setting}")
    set(directory "${setting}")
  elseif(NOT setting STREQUAL "")
    set(directory "${prefix}/${setting}")
  elseif(prefix STREQUAL "/usr/local")
    set(directory "/gorm")
  else()
    set(directory "${prefix}/share/gorm")
  endif()
  set(${out} "${directory}" PARENT_SCOPE)
endfunction()
