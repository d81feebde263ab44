// The hosted counterpart of an image's "HII" resource: the package list as an exported symbol.
#ifdef HII_FILE
  .data
  .balign 8
  .globl EfiModuleHiiPackageList
EfiModuleHiiPackageList:
  .incbin HII_FILE
#endif

  .section .note.GNU-stack, "", @progbits
