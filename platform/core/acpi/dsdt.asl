// The board's root bridges. The PCI host bridge driver fills in their named integers at ReadyToBoot.
DefinitionBlock ("", "DSDT", 2, "PELMOR", "O X U", 1)
{
    Name (PEBS, 0xAAAAAAAA)  // the configuration window

    Scope (\_SB)
    {
        Device (PCI0) { Include ("root_bridge.asl") }
        Device (PCI1) { Include ("root_bridge.asl") }
        Device (PCI2) { Include ("root_bridge.asl") }
    }
}
