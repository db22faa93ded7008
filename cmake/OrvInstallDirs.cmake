# Where the installed driver lives, shared by every install() rule.
#
# The support libraries that the panels and pdehost share are private to the
# driver: they sit in ORV_PRIVATE_LIBDIR (<libdir>/orvanta) with no version
# links, and everything that needs them finds them through an $ORIGIN-relative
# run path. The panels go to ORV_PDE_DIR, the folder pdehost searches.
set(ORV_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/orvanta)
set(ORV_PDE_DIR ${ORV_PRIVATE_LIBDIR}/pde)

# Programs installed to the bin folder (pdehost, orvanta-print and any later
# one) find the private libraries without a rule of their own; targets that
# live elsewhere set their own INSTALL_RPATH.
file(RELATIVE_PATH _orv_bin_to_private ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ORV_PRIVATE_LIBDIR})
set(CMAKE_INSTALL_RPATH "$ORIGIN/${_orv_bin_to_private}")

# Shared objects are not programs: installed read-only, without the execute bit.
set(ORV_SHARED_OBJECT_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Installs a shared support library into the private folder; it finds its
# private siblings beside itself.
function(orv_private_library target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION ${ORV_PRIVATE_LIBDIR}
          PERMISSIONS ${ORV_SHARED_OBJECT_PERMISSIONS})
endfunction()
